/*
 * Builds small M3G files in memory, installs them as the platform archive and loads them by name
 * through Loader. SetUp fills and installs the table, and TearDown puts the earlier one back. The
 * tests check how names and external references resolve and which message a failed load carries.
 * Entries are stored without a leading slash, but a name given to Loader needs one to reach them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "SampleScenes.h"
#include "base/Errors.h"
#include "m3g/Group.h"
#include "m3g/Loader.h"
#include "m3g/World.h"
#include "platform/archive/Archive.h"
#include "tools/scene-writer/SceneWriter.h"

using m3g::Loader;
using scenewriter::SceneWriter;
using Body = SceneWriter::Body;

namespace {

// A file whose only object is a reference to uri, followed by a World
// holding what it refers to when holder is set.
std::vector<int8_t> referring(const std::string& uri, bool holder = false) {
    SceneWriter w;
    w.header(true);
    w.endSection();
    const uint32_t referenced = w.add(255, Body().string(uri));
    w.endSection();
    if (holder) {
        // The World's ID 78 differs from the 77 of the group it ends up holding, so a test can
        // tell child from parent.
        w.add(22, Body().object3D(78).transformable().node().u32(1).ref(referenced).ref(0).ref(0));
    }
    return w.file();
}

std::vector<int8_t> group(int32_t userID) {
    SceneWriter w;
    w.header();
    w.endSection();
    w.add(9, Body().object3D(userID).transformable().node().u32(0));
    return w.file();
}

std::vector<int8_t> headerOnly() {
    SceneWriter w;
    w.header();
    return w.file();
}

std::vector<int8_t> badReference() {
    SceneWriter w;
    w.header();
    w.endSection();
    // In M3G, index 0 is null and index 1 is the header object, so this group's one child names
    // something that cannot be a node.
    w.add(9, Body().object3D().transformable().node().u32(1).ref(1));
    return w.file();
}

class LoaderArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files["scene.m3g"] = m3gtest::worldWithCamera();
        files["refs/outer.m3g"] = referring("inner.m3g", true);
        files["refs/inner.m3g"] = group(77);
        files["refs/up.m3g"] = referring("/refs/inner.m3g", true);
        files["loop/a.m3g"] = referring("b.m3g");
        files["loop/b.m3g"] = referring("a.m3g");
        files["empty.m3g"] = headerOnly();
        files["toempty.m3g"] = referring("/empty.m3g");
        files["bad.m3g"] = badReference();
        files["text.txt"] = std::vector<int8_t>(40, 'x');
        files["image.png"] = {-119, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13};
        for (int i = 0; i < 20; ++i) {
            // Files 0 to 19 each name the next, and 19 names chain/20.m3g, which has no entry. The
            // length limit must stop the load before that, or the message would be about a missing
            // stream.
            files["chain/" + std::to_string(i) + ".m3g"] =
                referring(std::to_string(i + 1) + ".m3g");
        }
        // Entries borrow the map's keys and byte buffers, so they are made only once every file is
        // in place. Replacing a file's bytes afterwards could leave its entry dangling.
        for (const auto& [name, bytes] : files) {
            entries.push_back(
                {name.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        }
        platform::Archive::install(entries.data(), entries.size());
    }
    void TearDown() override { platform::Archive::install(saved.data(), saved.size()); }

    // Initialized while the fixture is constructed, before SetUp installs its own table, so it
    // still describes the previous one.
    const std::span<const platform::ArchiveEntry> saved = platform::Archive::entries();

    std::map<std::string, std::vector<int8_t>> files;
    std::vector<platform::ArchiveEntry> entries;
};

TEST_F(LoaderArchiveTest, ASlashNameIsAnArchiveEntry) {
    const auto roots = Loader::load(u"/scene.m3g");
    ASSERT_EQ(1u, roots.size());
    EXPECT_EQ(2, roots[0]->getUserID());
}

TEST_F(LoaderArchiveTest, ExternalReferencesResolveAgainstTheReferringFile) {
    // outer.m3g names its target relative to its own folder and up.m3g by a full path; both must
    // reach refs/inner.m3g.
    for (const char16_t* name : {u"/refs/outer.m3g", u"/refs/up.m3g"}) {
        const auto roots = Loader::load(name);
        ASSERT_EQ(1u, roots.size());
        auto world = std::dynamic_pointer_cast<m3g::World>(roots[0]);
        ASSERT_NE(nullptr, world);
        EXPECT_EQ(77, world->getChild(0)->getUserID());
    }
}

TEST_F(LoaderArchiveTest, NamedLoadsReportTheirFailures) {
    struct Case {
        const char16_t* name;
        std::string message;
    };
    // Messages are compared in full. empty.m3g loads on its own, yet a reference to it fails
    // because there is no root to stand in for the reference.
    const Case cases[] = {
        {u"/loop/a.m3g", "Reference loop detected."},
        {u"/chain/0.m3g", "Reference chain too long."},
        {u"/toempty.m3g", "Referenced file has no roots [/empty.m3g]."},
        {u"/text.txt", "File not recognized."},
        {u"relative.m3g", "Relative URI."},
        {u"/bad.m3g", "Load error IllegalArgumentException: Invalid reference index [/bad.m3g]."},
        {u"/image.png", "Load error NullPointerException: image is null"},
        {u"/missing.m3g", "Load error NullPointerException: no stream for /missing.m3g"},
        {u"file:/scene.m3g", "Load error NullPointerException: no stream for file:/scene.m3g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            Loader::load(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const base::IOException& e) {
            EXPECT_EQ(c.message, e.getMessage());
        }
    }
    EXPECT_THROW(Loader::load(std::nullopt), base::NullPointerException);
}

TEST_F(LoaderArchiveTest, AnEmptyFileHasNoRoots) {
    EXPECT_TRUE(Loader::load(u"/empty.m3g").empty());
}

}  // namespace
