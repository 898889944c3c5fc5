/*
 * Checks the record store against its file, rms.dat, byte by byte and through its public calls.
 * Tests build file images with be32 and str, let StoreDirectory place and reload them, and compare
 * the stores, the printed messages and the file afterwards. The tables are shared by the whole
 * process and changes are saved at once, so a test creates its StoreDirectory first and calls
 * reload to see what really reached the disk. The later tests cover files that cannot be read,
 * which must be kept under another name before a save replaces them, and saves reached through
 * links.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "base/Text.h"
#include "emulator/profile/rms/RecordStore.h"
#include "tests/support/HangGuard.h"
#include "tests/support/StoreDirectory.h"

namespace {

using rms::Bytes;
using rms::RecordStore;
using rmstest::StoreDirectory;

// Takes ints so that values above 127 can be written without a cast at the call; they wrap into
// signed bytes.
Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<int8_t>(v));
    return out;
}

// Big-endian: be32(3) gives 00 00 00 03, the form of the counts and record lengths in the file.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// Puts a two-byte big-endian byte count before the text, so "Gen" becomes 00 03 47 65 6E. The
// count holds at most 0xFFFF, and the text goes in raw, so a zero byte stays one byte here.
std::string str(const std::string& s) {
    return std::string{static_cast<char>(s.size() >> 8), static_cast<char>(s.size())} + s;
}

// The file of two stores: "Gen" with records {1, 2, 3} and {} (deleted), and
// an empty "HoF".
const std::string TWO_STORES = str("QBEMURMS")                      // magic, count 0x0008
                               + be32(0)                            // reserved
                               + be32(2)                            // store count
                               + str("Gen") + "\x02"                // name, counter 2
                               + be32(3) + "\x01\x02\x03"           // id 1: three bytes
                               + be32(0)                            // id 2: deleted
                               + str("HoF") + std::string(1, '\0')  // no records
                               + str("FIN!");                       // trailer

// The part before the store count, shared by the hand-made files below.
const std::string HEAD = str("QBEMURMS") + be32(0);

TEST(RecordStoreFile, WritesTheExactFormat) {
    StoreDirectory dir;
    auto gen = RecordStore::openRecordStore(u"Gen", true);
    // Offset 1 and length 3 pick 1, 2, 3 out of the five bytes; the nines around them must not
    // reach the file.
    EXPECT_EQ(gen->addRecord(bytes({9, 1, 2, 3, 9}), 1, 3), 1);
    EXPECT_EQ(gen->addRecord(bytes({7}), 0, 1), 2);
    // Deleting empties the record but leaves the counter at 2, so the file still holds a zero
    // length for id 2.
    gen->deleteRecord(2);
    RecordStore::openRecordStore(u"HoF", true);
    EXPECT_EQ(dir.fileBytes(), TWO_STORES);
}

TEST(RecordStoreFile, LoadsWhatItWrote) {
    StoreDirectory dir;
    dir.writeFile(TWO_STORES);
    // An empty result means that loading printed no error.
    EXPECT_EQ(dir.reload(), "");
    ASSERT_EQ(RecordStore::listRecordStores(), (std::vector<std::u16string>{u"Gen", u"HoF"}));
    auto gen = RecordStore::openRecordStore(u"Gen", false);
    EXPECT_EQ(gen->getNumRecords(), 2);
    EXPECT_EQ(gen->getRecord(1), bytes({1, 2, 3}));
    EXPECT_EQ(gen->getRecord(2), Bytes());
    // Opening without a change rewrites the same content.
    EXPECT_EQ(dir.fileBytes(), TWO_STORES);
}

TEST(RecordStoreFile, NonAsciiNamesUseModifiedUtf8) {
    StoreDirectory dir;
    // The length 3 is given because the name holds U+0000, which would otherwise end the literal
    // after "a".
    RecordStore::openRecordStore(std::u16string(u"a\0\u00e9", 3), true);
    const std::string file = dir.fileBytes();
    // count 5: 'a', C0 80 for U+0000, C3 A9 for U+00E9
    EXPECT_NE(file.find(std::string("\x00\x05"
                                    "a\xC0\x80\xC3\xA9",
                                    7)),
              std::string::npos);
    dir.reload();
    EXPECT_EQ(RecordStore::listRecordStores().at(0), std::u16string(u"a\0\u00e9", 3));
}

// The longest name saving can write (a raw zero byte grows to two) loads and
// is written back the way saving writes it.
TEST(RecordStoreFile, LongestSavableNameLoads) {
    StoreDirectory dir;
    // The name takes 0xFFFE bytes as read. Saved, its zero byte becomes C0 80, which makes 0xFFFF,
    // the largest value the two-byte count can hold.
    const std::string name = std::string(0xFFFD, 'a') + std::string(1, '\0');
    dir.writeFile(HEAD + be32(1) + str(name) + std::string(1, '\0') + str("FIN!"));
    EXPECT_EQ(dir.reload(), "");
    ASSERT_EQ(RecordStore::listRecordStores().size(), 1u);
    // Opening an existing store also saves, which is what brings the rewritten name into the file.
    RecordStore::openRecordStore(RecordStore::listRecordStores()[0], false);
    EXPECT_EQ(dir.fileBytes(), HEAD + be32(1) + str(std::string(0xFFFD, 'a') + "\xC0\x80") +
                                   std::string(1, '\0') + str("FIN!"));
}

TEST(RecordStoreRecords, IdsAreNeverReused) {
    StoreDirectory dir;
    auto store = RecordStore::openRecordStore(u"Car", true);
    EXPECT_EQ(store->addRecord(bytes({1}), 0, 1), 1);
    EXPECT_EQ(store->addRecord(bytes({2}), 0, 1), 2);
    store->deleteRecord(1);
    // The number of records is the highest id handed out, not the number of live records, so it
    // stays 2 after the deletion.
    EXPECT_EQ(store->getNumRecords(), 2);
    EXPECT_EQ(store->getRecord(1), Bytes());
    EXPECT_EQ(store->getRecordSize(1), 0);
    // The freed id 1 is not filled again. The reload below shows that the counter survives in the
    // file.
    EXPECT_EQ(store->addRecord(bytes({3}), 0, 1), 3);
    dir.reload();
    auto again = RecordStore::openRecordStore(u"Car", false);
    EXPECT_EQ(again->getNumRecords(), 3);
    EXPECT_EQ(again->getRecord(3), bytes({3}));
}

TEST(RecordStoreRecords, CounterOf200IsWrittenAsOneByte) {
    StoreDirectory dir;
    auto store = RecordStore::openRecordStore(u"S", true);
    for (int i = 0; i < 200; ++i) store->addRecord(Bytes(), 0, 0);
    // 200 does not fit a signed byte and would come back as -56 if the counter were read with its
    // sign.
    EXPECT_EQ(store->getNumRecords(), 200);
    const std::string file = dir.fileBytes();
    const size_t name = file.find(str("S"));
    ASSERT_NE(name, std::string::npos);
    // The counter follows the two count bytes and the one-letter name, hence offset 3; 200 is
    // 0xC8.
    EXPECT_EQ(static_cast<uint8_t>(file[name + 3]), 0xC8);
}

TEST(RecordStoreRecords, RecordBeyondTheCounterIsNotWritten) {
    StoreDirectory dir;
    auto store = RecordStore::openRecordStore(u"S", true);
    store->addRecord(bytes({1}), 0, 1);
    store->addRecord(bytes({2}), 0, 1);
    // Setting id 5 while the counter is 2 works in memory but does not raise the counter. Saving
    // stops at the counter, so the record is gone after a reload.
    store->setRecord(5, bytes({5, 5}), 0, 2);
    EXPECT_EQ(store->getRecord(5), bytes({5, 5}));
    dir.reload();
    EXPECT_EQ(RecordStore::openRecordStore(u"S", false)->getRecord(5), Bytes());
}

TEST(RecordStoreRecords, ObjectsOnOneStoreShareRecords) {
    StoreDirectory dir;
    auto first = RecordStore::openRecordStore(u"S", true);
    auto second = RecordStore::openRecordStore(u"S", false);
    first->addRecord(bytes({4}), 0, 1);
    // Closing does not cut an object off from its store: both objects go on reading and writing
    // the same records after their close.
    second->closeRecordStore();
    EXPECT_EQ(second->getRecord(1), bytes({4}));
    first->closeRecordStore();
    second->setRecord(1, bytes({6}), 0, 1);
    EXPECT_EQ(first->getRecord(1), bytes({6}));
}

TEST(RecordStoreRecords, BadArgumentsChangeNothing) {
    StoreDirectory dir;
    auto store = RecordStore::openRecordStore(u"S", true);
    store->addRecord(bytes({1, 2}), 0, 2);
    // Compared with the file at the end, to show that none of the refused calls saved anything.
    const std::string before = dir.fileBytes();
    EXPECT_THROW(store->getRecord(-1), base::IndexOutOfBoundsException);
    // Ids run up to 254, so 255 is the first one past the end.
    EXPECT_THROW(store->getRecord(255), base::IndexOutOfBoundsException);
    EXPECT_THROW(store->getRecordSize(300), base::IndexOutOfBoundsException);
    EXPECT_THROW(store->setRecord(255, bytes({1}), 0, 1), base::IndexOutOfBoundsException);
    EXPECT_THROW(store->deleteRecord(-3), base::IndexOutOfBoundsException);
    // A negative length is reported as a negative array size, while a range that leaves the source
    // array, as in the next two calls, is an index error.
    EXPECT_THROW(store->addRecord(bytes({1}), 0, -1), base::NegativeArraySizeException);
    EXPECT_THROW(store->addRecord(bytes({1}), 1, 1), base::IndexOutOfBoundsException);
    EXPECT_THROW(store->setRecord(1, bytes({1}), -1, 1), base::IndexOutOfBoundsException);
    // Id 0 is the store's counter.
    EXPECT_EQ(store->getRecord(0), bytes({1}));
    // Reading id 0 is allowed, but writing or deleting it would corrupt the record count, so both
    // are refused with an exception of their own.
    EXPECT_THROW(store->setRecord(0, bytes({9}), 0, 1), rms::InvalidRecordIDException);
    EXPECT_THROW(store->deleteRecord(0), rms::InvalidRecordIDException);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getRecord(1), bytes({1, 2}));
    EXPECT_EQ(dir.fileBytes(), before);
}

TEST(RecordStoreRecords, FullCounterRefusesAdding) {
    StoreDirectory dir;
    auto store = RecordStore::openRecordStore(u"S", true);
    // Fills ids 1 to 254. The next add would need id 255, which does not exist.
    for (int i = 0; i < 254; ++i) store->addRecord(Bytes(), 0, 0);
    EXPECT_THROW(store->addRecord(bytes({1}), 0, 1), base::IndexOutOfBoundsException);
    EXPECT_EQ(store->getNumRecords(), 254);
    // A full store refuses new ids only; existing records can still be changed.
    store->setRecord(254, bytes({8}), 0, 1);
    EXPECT_EQ(store->getRecord(254), bytes({8}));
}

TEST(RecordStoreStores, MissingAndFull) {
    StoreDirectory dir;
    // With false as the second argument a missing store is an error and is not created, as the
    // empty list below confirms.
    EXPECT_THROW(RecordStore::openRecordStore(u"emu_settings", false),
                 rms::RecordStoreNotFoundException);
    EXPECT_THROW(RecordStore::deleteRecordStore(u"nope"), rms::RecordStoreNotFoundException);
    EXPECT_TRUE(RecordStore::listRecordStores().empty());
    // 128 stores, s0 to s127, are the limit; the same bound makes a file that claims 129
    // unreadable.
    for (int i = 0; i < 128; ++i) RecordStore::openRecordStore(u"s" + base::toU16(i), true);
    EXPECT_THROW(RecordStore::openRecordStore(u"one too many", true),
                 rms::RecordStoreFullException);
    EXPECT_EQ(RecordStore::listRecordStores().size(), 128u);
    // Names are case-sensitive.
    EXPECT_THROW(RecordStore::openRecordStore(u"S0", false), rms::RecordStoreNotFoundException);
}

TEST(RecordStoreStores, RemovalMovesTheLastStoreIntoTheGap) {
    StoreDirectory dir;
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) RecordStore::openRecordStore(name, true);
    auto b = RecordStore::openRecordStore(u"B", false);
    b->addRecord(bytes({1}), 0, 1);
    // The slot that holds the records is separate from the place in the list of names. Removing B
    // moves D into B's place in the list, while B's slot is merely emptied.
    const int32_t slotOfB = b->emuRecordStoreIndex;
    RecordStore::deleteRecordStore(u"B");
    EXPECT_EQ(RecordStore::listRecordStores(), (std::vector<std::u16string>{u"A", u"D", u"C"}));
    // The removed store's object sees an empty slot.
    EXPECT_THROW(b->getNumRecords(), base::IndexOutOfBoundsException);
    EXPECT_THROW(b->addRecord(bytes({1}), 0, 1), base::IndexOutOfBoundsException);
    // Reading a record from the emptied slot gives no bytes, whereas the count and adding throw.
    EXPECT_EQ(b->getRecord(1), Bytes());
    auto e = RecordStore::openRecordStore(u"E", true);
    // The new store takes over the freed slot and must start without B's record, although its name
    // goes to the end of the list.
    EXPECT_EQ(e->emuRecordStoreIndex, slotOfB);
    EXPECT_EQ(e->getNumRecords(), 0);
    EXPECT_EQ(RecordStore::listRecordStores(),
              (std::vector<std::u16string>{u"A", u"D", u"C", u"E"}));
    dir.reload();
    EXPECT_EQ(RecordStore::listRecordStores(),
              (std::vector<std::u16string>{u"A", u"D", u"C", u"E"}));
}

TEST(RecordStoreDump, PrintsEveryStore) {
    StoreDirectory dir;
    dir.writeFile(TWO_STORES);
    dir.reload();
    // Capturing starts after the reload, so the text holds the dump alone. Deleted record 2 is
    // listed with size 0 because the dump runs up to the counter.
    testing::internal::CaptureStdout();
    RecordStore::emuPrintRMS();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "----------------------- saving RMS\n"
              "emuNumRecordStores: 2\n"
              "name: Gen\n"
              "  totalIDs: 2\n"
              "    ID-1 size: 3\n"
              "    ID-2 size: 0\n"
              "name: HoF\n"
              "  totalIDs: 0\n"
              "---------------------------------\n");
}

// One damaged file image; the label also becomes part of the test's name.
struct BadFile {
    const char* what;
    std::string bytes;
};

class RecordStoreBadFile : public testing::TestWithParam<BadFile> {};

// Gives the raw bytes, or an empty string if the file cannot be opened.
std::string fileAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST_P(RecordStoreBadFile, LeavesNoStoresAndKeepsTheFileBeforeTheFirstSave) {
    StoreDirectory dir;
    dir.writeFile(GetParam().bytes);
    std::string printed = dir.reload();
    EXPECT_EQ(printed, "error leyendo RMS\n");
    EXPECT_TRUE(RecordStore::listRecordStores().empty());
    // A failed open without creation is no change, so it must not trigger a save over the damaged
    // file.
    EXPECT_THROW(RecordStore::openRecordStore(u"Gen", false), rms::RecordStoreNotFoundException);
    EXPECT_EQ(dir.fileBytes(), GetParam().bytes);  // nothing written back
    // The next change writes a good file, once the bad one is kept beside it.
    const std::string kept = dir.path() + "/rms.dat.unreadable";
    testing::internal::CaptureStdout();
    // Creating a store is the first save after the failed load, and the point where the old file
    // is moved aside.
    RecordStore::openRecordStore(u"New", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "rms.dat could not be read; kept as rms.dat.unreadable\n");
    EXPECT_EQ(fileAt(kept), GetParam().bytes);
    // Only that once: later saves leave the kept file as it is.
    testing::internal::CaptureStdout();
    RecordStore::openRecordStore(u"Newer", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(fileAt(kept), GetParam().bytes);
    // Shows that the file written in place of the damaged one can itself be read.
    dir.reload();
    EXPECT_EQ(RecordStore::listRecordStores(), (std::vector<std::u16string>{u"New", u"Newer"}));
}

// The first save finds no file and the second a good one; neither may leave a copy under the kept
// name.
TEST(RecordStoreFile, AGoodOrMissingFileIsNeverKeptAside) {
    StoreDirectory dir;
    RecordStore::openRecordStore(u"First", true);  // no file before
    dir.reload();
    RecordStore::openRecordStore(u"Second", true);  // a good file before
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/rms.dat.unreadable"));
}

TEST(RecordStoreFile, AFileThatCannotBeReadIsKeptAsideToo) {
    StoreDirectory dir;
    // A folder where the file should be: there, but no bytes come out of it.
    std::filesystem::create_directory(dir.path() + "/rms.dat");
    // The inner folder shows below that the whole folder was moved aside with its contents.
    std::filesystem::create_directory(dir.path() + "/rms.dat/career");
    EXPECT_EQ(dir.reload(), "");  // silent, as for a missing file
    EXPECT_TRUE(RecordStore::listRecordStores().empty());
    RecordStore::openRecordStore(u"New", true);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/rms.dat.unreadable/career"));
    dir.reload();
    EXPECT_EQ(RecordStore::listRecordStores(), std::vector<std::u16string>{u"New"});
}

// Reloads the tables; a load still waiting after the hang guard is let go by
// opening the FIFO's other end, and fails the test.
std::string reloadWithin(const StoreDirectory& dir) {
    // Opening a FIFO for reading can block until a writer appears, so the load runs on its own
    // thread, where the wait can be limited.
    auto load = std::async(std::launch::async, [&dir] { return dir.reload(); });
    if (load.wait_for(testsupport::hangGuard(std::chrono::seconds(5))) ==
        std::future_status::ready) {
        return load.get();
    }
    ADD_FAILURE() << "loading waits for a writer";
    // Opening the write end releases a reader stuck in its open, and closing it gives that reader
    // end of file. Without this, get would wait forever. O_NONBLOCK makes the open fail at once if
    // nobody is reading.
    const int writer = ::open((dir.path() + "/rms.dat").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    return load.get();
}

TEST(RecordStoreFile, AFifoIsASaveThatCannotBeReadAndIsKeptAside) {
    StoreDirectory dir;
    ASSERT_EQ(::mkfifo((dir.path() + "/rms.dat").c_str(), 0644), 0);
    EXPECT_EQ(reloadWithin(dir), "");  // silent, as for a folder
    EXPECT_TRUE(RecordStore::listRecordStores().empty());
    testing::internal::CaptureStdout();
    RecordStore::openRecordStore(u"New", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "rms.dat could not be read; kept as rms.dat.unreadable\n");
    // symlink_status looks at the entry without opening it. The FIFO itself has been moved, and a
    // regular file now stands in its place.
    EXPECT_EQ(std::filesystem::symlink_status(dir.path() + "/rms.dat.unreadable").type(),
              std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "/rms.dat"));
    dir.reload();
    EXPECT_EQ(RecordStore::listRecordStores(), std::vector<std::u16string>{u"New"});
}

// Sets the unreadable file in place, loads it and saves: what the save printed.
std::string loadUnreadableAndSave(const StoreDirectory& dir, const std::string& bytes) {
    // Replaces the good file left by an earlier round, so the same directory can go through
    // several damaged saves.
    dir.writeFile(bytes);
    dir.reload();
    testing::internal::CaptureStdout();
    RecordStore::openRecordStore(u"New", true);
    return testing::internal::GetCapturedStdout();
}

TEST(RecordStoreFile, UnreadableFilesInTurnAreAllKept) {
    StoreDirectory dir;
    EXPECT_EQ(loadUnreadableAndSave(dir, "first damaged save"),
              "rms.dat could not be read; kept as rms.dat.unreadable\n");
    // The plain name is taken by the first file, so a number is appended, counting up from 1; the
    // earlier copies must stay as they were.
    EXPECT_EQ(loadUnreadableAndSave(dir, "second damaged save"),
              "rms.dat could not be read; kept as rms.dat.unreadable.1\n");
    EXPECT_EQ(loadUnreadableAndSave(dir, "third damaged save"),
              "rms.dat could not be read; kept as rms.dat.unreadable.2\n");
    EXPECT_EQ(fileAt(dir.path() + "/rms.dat.unreadable"), "first damaged save");
    EXPECT_EQ(fileAt(dir.path() + "/rms.dat.unreadable.1"), "second damaged save");
    EXPECT_EQ(fileAt(dir.path() + "/rms.dat.unreadable.2"), "third damaged save");
}

// Whatever stands at the kept name is left alone, and the save still happens.
TEST(RecordStoreFile, AKeptNameThatIsTakenDoesNotStopTheSave) {
    // Both obstacles are easy to overlook: a folder cannot be replaced by a file, and a link to
    // nothing looks absent to a check that follows links.
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a folder",
         [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }},
        {"a link to nothing",
         [](const std::string& path) { std::filesystem::create_symlink("nowhere", path); }},
    };
    for (const Case& c : cases) {
        StoreDirectory dir;
        const std::string taken = dir.path() + "/rms.dat.unreadable";
        c.make(taken);
        // Taken without following links, so that the dangling link is seen as a link both before
        // and after the save.
        const auto kind = std::filesystem::symlink_status(taken).type();
        EXPECT_EQ(loadUnreadableAndSave(dir, "damaged"),
                  "rms.dat could not be read; kept as rms.dat.unreadable.1\n")
            << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(taken).type(), kind) << c.what;
        EXPECT_EQ(fileAt(dir.path() + "/rms.dat.unreadable.1"), "damaged") << c.what;
        dir.reload();
        EXPECT_EQ(RecordStore::listRecordStores(), std::vector<std::u16string>{u"New"}) << c.what;
    }
}

// A player keeping the save elsewhere (a synced folder) with a link to it.
TEST(RecordStoreFile, ASaveThroughALinkUpdatesTheFileItLeadsToAndKeepsTheLink) {
    struct Case {
        const char* what;
        bool absolute;
        bool targetExists;
    } cases[] = {
        {"an absolute link", true, true},
        {"a relative link", false, true},
        {"a link to a save still to be made", false, false},
    };
    for (const Case& c : cases) {
        StoreDirectory dir;
        std::filesystem::create_directories(dir.path() + "/synced");
        const std::string target = dir.path() + "/synced/save.dat";
        if (c.targetExists) {
            std::ofstream(target, std::ios::binary) << TWO_STORES;
        }
        // A relative target is resolved from the folder that holds the link, not from the working
        // directory.
        std::filesystem::create_symlink(c.absolute ? target : "synced/save.dat",
                                        dir.path() + "/rms.dat");
        EXPECT_EQ(dir.reload(), "") << c.what;
        // A link whose target is missing counts as having no save yet: loading is silent and gives
        // no stores.
        EXPECT_EQ(RecordStore::listRecordStores().size(), c.targetExists ? 2u : 0u) << c.what;
        RecordStore::openRecordStore(u"New", true);
        // Moving a new file onto rms.dat itself would replace the link and leave the synced file
        // out of date.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/rms.dat")) << c.what;
        dir.reload();
        EXPECT_EQ(RecordStore::listRecordStores().back(), u"New") << c.what;
        EXPECT_NE(fileAt(target).find("New"), std::string::npos) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/rms.dat.unreadable")) << c.what;
    }
}

TEST(RecordStoreFile, AnUnreadableFileBehindALinkIsKeptBesideItAndTheLinkStays) {
    StoreDirectory dir;
    std::filesystem::create_directories(dir.path() + "/synced");
    const std::string target = dir.path() + "/synced/save.dat";
    std::filesystem::create_symlink(target, dir.path() + "/rms.dat");
    std::ofstream(target) << "damaged";
    dir.reload();
    testing::internal::CaptureStdout();
    RecordStore::openRecordStore(u"New", true);
    // The kept file goes next to the link's target, so the message names it by its full path
    // instead of the short name.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "rms.dat could not be read; kept as " + target + ".unreadable\n");
    EXPECT_EQ(fileAt(target + ".unreadable"), "damaged");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/rms.dat"));
    dir.reload();
    EXPECT_EQ(RecordStore::listRecordStores(), std::vector<std::u16string>{u"New"});
}

TEST(RecordStoreFile, LinksThatGoRoundInALoopAreSetAsideThemselves) {
    StoreDirectory dir;
    // The two links point at each other, so there is no final file to read or to write to. The
    // link at rms.dat is moved aside and a regular file takes its place.
    std::filesystem::create_symlink("loop", dir.path() + "/rms.dat");
    std::filesystem::create_symlink("rms.dat", dir.path() + "/loop");
    EXPECT_EQ(dir.reload(), "");
    testing::internal::CaptureStdout();
    RecordStore::openRecordStore(u"New", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "rms.dat could not be read; kept as rms.dat.unreadable\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/rms.dat.unreadable"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "/rms.dat"));
}

// The complete image is 47 bytes. Dropping 6 removes just the trailer, and 40 bytes end right
// after the name "HoF", before its counter. Lengths and counts are tried below zero, one past the
// limit and beyond the end of the file. The last name has 0xFFFF bytes as read, but its zero byte
// would make it 0x10000 when saved, one more than the count can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordStoreBadFile,
    testing::Values(BadFile{"empty", ""},
                    BadFile{"no trailer", TWO_STORES.substr(0, TWO_STORES.size() - 6)},
                    BadFile{"cut inside a store", TWO_STORES.substr(0, 40)},
                    BadFile{"garbage", std::string("\xff\xfe\x13garbage and more garbage", 27)},
                    BadFile{"negative store count", HEAD + be32(0xFFFFFFFF) + str("FIN!")},
                    BadFile{"store count 129", HEAD + be32(129) + str("FIN!")},
                    BadFile{"counter 255", HEAD + be32(1) + str("S") + "\xFF" + str("FIN!")},
                    BadFile{"negative length",
                            HEAD + be32(1) + str("S") + "\x01" + be32(0x80000000) + str("FIN!")},
                    BadFile{"length past the end",
                            HEAD + be32(1) + str("S") + "\x01" + be32(0x7FFFFFF0) + "abc"},
                    BadFile{"name past the end", HEAD + be32(1) +
                                                     "\xFF\xFF"
                                                     "abc"},
                    // Raw zero bytes read as one byte each but are written as two: names
                    // that saving could not write back.
                    BadFile{"name of zero bytes saving cannot write",
                            HEAD + be32(1) + str(std::string(0xFFFF, '\0')) + std::string(1, '\0') +
                                str("FIN!")},
                    BadFile{"second name one byte too long to save",
                            HEAD + be32(2) + str("Gen") + std::string(1, '\0') +
                                str(std::string(0xFFFE, 'a') + std::string(1, '\0')) +
                                std::string(1, '\0') + str("FIN!")}),
    [](const testing::TestParamInfo<BadFile>& paramInfo) {
        std::string name;
        // Test names may hold letters, digits and underscores only, so the spaces in the labels
        // are replaced.
        for (const char* p = paramInfo.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
        return name;
    });

}  // namespace
