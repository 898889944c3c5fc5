/*
 * Checks, on real files, that a file is replaced whole or not at all and that temporaries left by
 * ended writers are cleared. The fixture gives every test an empty folder; most tests then look at
 * the folder's listing as well as the file, because a stray temporary shows only there.
 * Temporaries are named after the file, the writer's process id and .tmp, so the clean-up tests
 * fork a child that ends at once to get an id with no living process behind it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/ThreadEntry.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
  protected:
    // A folder of this test's own: copies of the suite run side by side.
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X's, so the pattern is a mutable string
        // and holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps zero and 0xFF bytes as they are. A file that cannot be opened reads as an
    // empty string.
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The iteration order is unspecified; the callers expect a single name, so nothing is sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }

    fs::path folder;
};

// The zero byte catches code that stops at a terminator. It is also why the expected strings below
// pass the length 5: without it the literal would end after "new".
const std::vector<int8_t> kNew = {'n', 'e', 'w', 0, -1};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    const fs::path path = folder / "store.db";
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // replacement. Being longer than five bytes, it would leave a tail if the file were
    // overwritten in place.
    std::ofstream(path) << "the old, longer contents";
    base::replaceFileAtomically(path.string(), kNew);
    EXPECT_EQ(contents(path), std::string("new\0\xFF", 5));
    EXPECT_EQ(names(), std::vector<std::string>{"store.db"});
}

TEST_F(AtomicFileTest, CreatesAMissingFile) {
    const fs::path path = folder / "fresh";
    base::replaceFileAtomically(path.string(), std::span<const int8_t>());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(AtomicFileTest, AFailedReplaceRaisesAndKeepsWhatWasThere) {
    // A folder in the file's place: the rename fails after the data was written.
    const fs::path taken = folder / "taken";
    fs::create_directories(taken / "inside");
    EXPECT_THROW(base::replaceFileAtomically(taken.string(), kNew), base::IOException);
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    // The temporary written before the failed rename has to be gone as well.
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});

    // No folder to put the temporary file in.
    EXPECT_THROW(base::replaceFileAtomically((folder / "missing" / "file").string(), kNew),
                 base::IOException);
}

TEST_F(AtomicFileTest, RemovesTemporaryFilesOfEndedWritersOnly) {
    // A process that has ended (its id stays free until reused), and two that live.
    const pid_t ended = ::fork();
    // _Exit keeps the child from running the exit handlers and flushing the buffers it copied from
    // the test process. The parent then reaps it, since an unreaped child still occupies its id
    // and could pass for a living writer.
    if (ended == 0) std::_Exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string leftover = "store.db." + std::to_string(ended) + ".tmp";
    // Each name misses the pattern in one respect: two have living ids, then come an id with
    // letters, an empty id, another file's name and text after .tmp.
    const std::vector<std::string> kept = {
        "store.db." + std::to_string(::getpid()) + ".tmp",  // ours: a writer may be at work
        "store.db." + std::to_string(::getppid()) + ".tmp",
        "store.db.12ab.tmp",
        "store.db..tmp",
        "other.db." + std::to_string(ended) + ".tmp",
        "store.db." + std::to_string(ended) + ".tmp.bak"};
    std::ofstream(folder / leftover) << "x";
    for (const std::string& name : kept) std::ofstream(folder / name) << "x";
    base::removeAbandonedTemporaryFiles((folder / "store.db").string());
    EXPECT_FALSE(fs::exists(folder / leftover));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// A file kept elsewhere and reached through a link (a save in a synced
// folder): the file is replaced in its own folder and the link stays.
TEST_F(AtomicFileTest, ThroughALinkTheFileItLeadsToIsReplaced) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, where it leads
        bool targetExists;
    } cases[] = {
        {"a link to a file in another folder", {{"store.db", "{folder}/elsewhere/real.db"}}, true},
        {"a chain of relative links",
         {{"store.db", "hop"}, {"hop", "elsewhere/../elsewhere/real.db"}},
         true},
        {"a link to a file still to be made", {{"store.db", "elsewhere/real.db"}}, false},
    };
    for (const Case& c : cases) {
        // The cases reuse the same link names, and create_symlink fails on a name that exists.
        fs::remove_all(folder);
        fs::create_directories(folder / "elsewhere");
        const fs::path target = folder / "elsewhere" / "real.db";
        if (c.targetExists) std::ofstream(target) << "the old contents";
        for (const auto& [name, leadsTo] : c.links) {
            std::string destination = leadsTo;
            // The folder's path is known only at run time, so the table marks it with an
            // eight-character placeholder: "{folder}/elsewhere/real.db" keeps "/elsewhere/real.db"
            // behind the real path. Other destinations stay relative and resolve from the folder
            // the link is in.
            if (destination.rfind("{folder}", 0) == 0) {
                destination = folder.string() + destination.substr(8);
            }
            fs::create_symlink(destination, folder / name);
        }
        base::replaceFileAtomically((folder / "store.db").string(), kNew);
        // is_symlink looks at the entry itself, so this fails if the rename landed on the link
        // instead of its target.
        EXPECT_TRUE(fs::is_symlink(folder / "store.db")) << c.what;
        EXPECT_EQ(contents(target), std::string("new\0\xFF", 5)) << c.what;
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(folder / "elsewhere")) {
            beside.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(beside, std::vector<std::string>{"real.db"}) << c.what;
    }
}

// Neither link ever reaches a file, so following them has to end in an error, with both links left
// in place.
TEST_F(AtomicFileTest, LinksThatGoRoundInALoopAreAFailure) {
    fs::create_symlink("second", folder / "first");
    fs::create_symlink("first", folder / "second");
    EXPECT_THROW(base::replaceFileAtomically((folder / "first").string(), kNew), base::IOException);
    EXPECT_TRUE(fs::is_symlink(folder / "first"));
    EXPECT_TRUE(fs::is_symlink(folder / "second"));
}

TEST_F(AtomicFileTest, TheTemporaryFilesOfEndedWritersAreFoundBesideTheFileALinkLeadsTo) {
    const pid_t ended = ::fork();
    if (ended == 0) std::_Exit(0);
    ::waitpid(ended, nullptr, 0);
    fs::create_directories(folder / "elsewhere");
    fs::create_symlink("elsewhere/real.db", folder / "store.db");
    // Both the folder and the name come from the link's target: a search for store.db's
    // temporaries beside the link would miss this one.
    const fs::path leftover = folder / "elsewhere" / ("real.db." + std::to_string(ended) + ".tmp");
    std::ofstream(leftover) << "half a save";
    base::removeAbandonedTemporaryFiles((folder / "store.db").string());
    EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(AtomicFileTest, EndingTheProcessMidWriteLeavesNoTemporaryBehind) {
    const fs::path path = folder / "store.db";
    std::ofstream(path) << "old";
    // Writes big enough that the end lands inside one, again and again.
    for (int run = 0; run < 5; ++run) {
        // The block runs in a child process, so exitProcess ends only that child and the parent
        // can inspect the folder it leaves. The wait grows from 30 to 58 ms over the five runs, to
        // end the writer at different points.
        EXPECT_EXIT(
            {
                // Once the end has begun the writer's next replacement is
                // refused; the thread's outermost frame takes that failure.
                base::ThreadEntry::startDetached("writer", [&path] {
                    const std::vector<int8_t> big(16 << 20, 'n');
                    for (;;) base::replaceFileAtomically(path.string(), big);
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * run));
                base::exitProcess(3);
            },
            testing::ExitedWithCode(3), "");
        EXPECT_EQ(names(), std::vector<std::string>{"store.db"}) << "run " << run;
        const auto size = fs::file_size(path);
        // The old text is written once, before the loop, so 3 bytes can appear only until some run
        // completes a replacement; from then on the size stays at 16777216.
        EXPECT_TRUE(size == 3 || size == (16u << 20)) << size;  // whole, old or new
    }
}

}  // namespace
