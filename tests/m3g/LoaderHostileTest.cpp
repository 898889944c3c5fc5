/*
 * Feeds damaged, oversized and deeply nested M3G data to Loader and checks that each load fails
 * with the expected message, and for false sizes also within a memory limit. One group of tests
 * starts from a valid scene, finds its section boundaries and cuts or flips it byte by byte. The
 * others build files with SceneWriter, correct except for the one claim under test. All of them go
 * through outcome, which turns a load into a string to compare. The expected messages mostly end
 * in [null] because data loaded from bytes has no file name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "AllocationMeter.h"
#include "SampleScenes.h"
#include "base/Errors.h"
#include "m3g/Loader.h"
#include "tools/scene-writer/SceneWriter.h"

using m3g::Loader;
using m3gtest::AllocationMeter;
using scenewriter::SceneWriter;
using Body = SceneWriter::Body;

namespace {

// What any one hostile file may cost the loader at its peak.
constexpr size_t PEAK_LIMIT = 1u << 20;

// The message of the failure, or "loaded".
std::string outcome(const std::vector<int8_t>& file) {
    // Only base::Exception becomes a result. An exception of another kind leaves this function and
    // fails the calling test.
    try {
        Loader::load(std::span<const int8_t>(file), 0);
        return "loaded";
    } catch (const base::Exception& e) {
        return e.getMessage();
    }
}

// The scene of every object type, with the offsets where its sections start.
struct Scene {
    std::vector<int8_t> bytes;
    // Ascending. The first is the header section at offset 12, right after the file identifier.
    std::vector<size_t> sectionStarts;
};

Scene everyObject() {
    Scene s{m3gtest::everyObjectScene(), {}};
    // Walk the framing: each section states its total length after the scheme byte.
    size_t at = 12;
    while (at < s.bytes.size()) {
        s.sectionStarts.push_back(at);
        uint32_t total = 0;
        for (int i = 0; i < 4; ++i) {
            // The length is little-endian: bytes 2C 01 00 00 give 0x2C + (1 << 8) = 300. The cast
            // to uint8_t makes a negative int8_t count as 128 to 255.
            total |= uint32_t{static_cast<uint8_t>(s.bytes[at + 1 + size_t(i)])} << (8 * i);
        }
        // The total includes the scheme byte and the checksum, so adding it lands on the next
        // section's scheme byte. The last section must therefore end exactly at the end of the
        // file.
        at += total;
    }
    EXPECT_EQ(s.bytes.size(), at);
    return s;
}

TEST(LoaderHostileTest, EveryTruncationFails) {
    const Scene scene = everyObject();
    // Without this, a scene that never loads would pass every check below.
    ASSERT_EQ("loaded", outcome(scene.bytes));
    for (size_t length = 0; length < scene.bytes.size(); ++length) {
        const std::vector<int8_t> cut(scene.bytes.begin(),
                                      scene.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        // A cut on a section start leaves only whole sections, so the framing checks have nothing
        // to object to and a later check must catch it. At length 12 there is no section at all;
        // at later starts the size stated in the header no longer fits.
        const bool boundary = std::find(scene.sectionStarts.begin(), scene.sectionStarts.end(),
                                        length) != scene.sectionStarts.end();
        const std::string result = outcome(cut);
        if (!boundary) {
            EXPECT_NE("loaded", result) << length;
        } else if (length == scene.sectionStarts.front()) {
            // Sections read whole up to there; only the header can tell.
            EXPECT_EQ("No header object [null].", result) << length;
        } else {
            EXPECT_EQ("File shorter than its header states [null].", result) << length;
        }
    }
}

// Every flipped byte fails the load, caught by the check that covers it: a
// section's framing by its own checks, the bytes of compressed data by
// inflating them, everything else by the checksum.
TEST(LoaderHostileTest, EveryFlippedByteIsCaughtByTheCheckThatCoversIt) {
    const Scene scene = everyObject();
    const std::string checksum = "Checksum is wrong [null].";
    const std::string mismatch = "Section length mismatch [null].";
    for (size_t at = 0; at < scene.bytes.size(); ++at) {
        std::vector<int8_t> flipped = scene.bytes;
        // Inverting all eight bits guarantees a different value, whatever the byte was.
        flipped[at] = static_cast<int8_t>(~flipped[at]);
        const std::string result = outcome(flipped);
        if (at < 12) {
            EXPECT_EQ("File not recognized.", result) << at;
            continue;
        }
        // Searching backwards finds the last section starting at or before this byte. The
        // identifier was handled above, so at is 12 or more and a match always exists.
        const auto start = std::find_if(scene.sectionStarts.rbegin(), scene.sectionStarts.rend(),
                                        [&](size_t s) { return s <= at; });
        const bool headerSection = start == scene.sectionStarts.rend() - 1;
        const bool compressed = scene.bytes[*start] == 1;
        const size_t offset = at - *start;
        const size_t checksumAt = [&] {
            // The base of a reverse iterator is the element after it, here the next section's
            // start. With starts 12 and 60 and at 30, start is 12, next is 60 and the checksum
            // begins at 56.
            const auto next = start.base();
            return (next == scene.sectionStarts.end() ? scene.bytes.size() : *next) - 4;
        }();
        // Scheme 0 turns into 255 and scheme 1 into 254, neither of them known. The header section
        // reports instead that it is compressed at all.
        if (offset == 0) {
            EXPECT_EQ(headerSection ? "Compressed header [null]."
                                    : "Unrecognized compression scheme [null].",
                      result)
                << at;
        } else if (offset <= 4 || (offset <= 8 && !compressed)) {
            EXPECT_EQ(mismatch, result) << at;
        } else if (offset <= 8) {
            // Not what the data inflate to, or more than a section may hold.
            EXPECT_TRUE(result == mismatch || result == "Section too large [null].")
                << at << ": " << result;
        } else if (compressed && at < checksumAt) {
            // Inflating comes before the checksum is compared, so damaged data are reported by the
            // inflater or by the length they produce.
            EXPECT_TRUE(result == mismatch || result == "Invalid compressed section [null].")
                << at << ": " << result;
        } else {
            EXPECT_EQ(checksum, result) << at;
        }
    }
}

// A file of a header section and one section of the given bytes, framed as
// stated but with a true checksum.
std::vector<int8_t> withSection(uint8_t scheme, const std::vector<uint8_t>& payload,
                                uint32_t uncompressedLength) {
    return SceneWriter::afterHeader(SceneWriter::section(scheme, payload, uncompressedLength));
}

std::vector<int8_t> withObject(uint8_t type, const Body& body) {
    const std::vector<uint8_t> objects = SceneWriter::object(type, body);
    // The stated length is the true one, so the framing passes and the load gets as far as the
    // object's own fields.
    return withSection(0, objects, static_cast<uint32_t>(objects.size()));
}

struct HostileCase {
    const char* name;
    std::vector<int8_t> file;
    // Empty when any failure will do.
    std::string message;
};

TEST(LoaderHostileTest, HostileSizesFailBeforeTheyCostMemory) {
    const std::vector<uint8_t> zeros(16u << 20, 0);
    const std::vector<uint8_t> bomb = SceneWriter::deflate(zeros);
    const std::vector<uint8_t> tiny = SceneWriter::deflate(SceneWriter::object(9, Body()));
    // An empty payload leaves 1 scheme byte, two 4-byte lengths and a 4-byte checksum: the 13
    // bytes subtracted below to find the section's start.
    std::vector<int8_t> hugeTotal = withSection(0, {}, 0);
    // Section 1's total length, just after its scheme byte.
    const size_t section1 = hugeTotal.size() - 13;
    // Four bytes of -1 read as a total length of 0xFFFFFFFF.
    std::fill_n(hugeTotal.begin() + static_cast<std::ptrdiff_t>(section1 + 1), 4, -1);

    // Expected wherever a count asks for more bytes than its object holds. For example, 65535
    // vertices of 4 two-byte components need 524280 bytes, and the body ends right after the
    // count.
    const std::string mismatch = "Object length mismatch [null].";
    // Counts must be checked without overflow: the keyframe case multiplies 0xFFFFFFFF by itself,
    // which cut to 32 bits is just 1. The mutable images carry no pixels, so no length can
    // contradict their size; at 4 bytes a pixel, 4096 by 4096 is 64 MiB, and the message is left
    // open.
    const HostileCase cases[] = {
        {"a section inflating to 4 GiB", withSection(1, tiny, 0xFFFFFFF0u),
         "Section too large [null]."},
        {"a small stream claiming 15 MiB", withSection(1, tiny, 15u << 20),
         "Section length mismatch [null]."},
        {"16 MiB of zeros claiming 1000 bytes", withSection(1, bomb, 1000),
         "Section length mismatch [null]."},
        {"a section longer than the file", hugeTotal, "Section length mismatch [null]."},
        {"garbage instead of a zlib stream", withSection(1, {1, 2, 3, 4, 5, 6}, 100),
         "Invalid compressed section [null]."},
        {"4 billion children",
         withObject(9, Body().object3D().transformable().node().u32(0xFFFFFFFF)), mismatch},
        {"4 billion animation tracks", withObject(9, Body().i32(0).u32(0xFFFFFFFF)), mismatch},
        {"4 billion user parameters", withObject(9, Body().i32(0).u32(0).u32(0xFFFFFFFF)),
         mismatch},
        {"a user parameter of 4 GiB", withObject(9, Body().i32(0).u32(0).u32(1).u32(7).u32(~0u)),
         mismatch},
        {"an image of 4 GiB of pixels",
         withObject(10, Body().object3D().byte(99).boolean(false).u32(64).u32(64).u32(0).u32(~0u)),
         mismatch},
        {"a mutable image of 16 GiB",
         withObject(10, Body().object3D().byte(100).boolean(true).u32(65536).u32(65536)), ""},
        {"a mutable image of 64 MiB",
         withObject(10, Body().object3D().byte(100).boolean(true).u32(4096).u32(4096)), ""},
        {"65535 vertices without values",
         withObject(20, Body().object3D().byte(2).byte(4).byte(0).u16(65535)), mismatch},
        {"4 billion keyframes of 4 billion components",
         withObject(
             19,
             Body().object3D().byte(176).byte(192).byte(0).u32(10).u32(0).u32(0).u32(~0u).u32(~0u)),
         mismatch},
        {"4 billion biased components",
         withObject(
             19,
             Body().object3D().byte(176).byte(192).byte(2).u32(10).u32(0).u32(0).u32(~0u).u32(1)),
         mismatch},
        {"4 billion strip indices", withObject(11, Body().object3D().byte(130).u32(~0u)), mismatch},
        {"4 billion strip lengths", withObject(11, Body().object3D().byte(0).u32(0).u32(~0u)),
         mismatch},
        {"4 billion submeshes",
         withObject(14, Body().object3D().transformable().node().ref(0).u32(~0u)), mismatch},
        {"4 billion textures",
         withObject(3, Body().object3D().byte(0).u32(0).u32(0).u32(0).u32(0).u32(~0u)), mismatch},
        {"4 billion texture coordinate arrays",
         withObject(21,
                    Body().object3D().rgba(0).ref(0).floats({0, 0, 0, 1}).ref(0).ref(0).u32(~0u)),
         mismatch},
        {"4 billion morph targets",
         withObject(15, Body().object3D().transformable().node().ref(0).u32(0).u32(~0u)), mismatch},
        {"4 billion bones",
         withObject(16, Body().object3D().transformable().node().ref(0).u32(0).ref(0).u32(~0u)),
         mismatch},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Created after the 16 MiB of zeros and the case files exist, because the limit is meant
        // for the load alone. A buffer allocated at the claimed 15 MiB would already exceed it.
        AllocationMeter meter;
        const std::string result = outcome(c.file);
        EXPECT_LT(meter.peak(), PEAK_LIMIT);
        EXPECT_NE("loaded", result);
        if (!c.message.empty()) {
            EXPECT_EQ(c.message, result);
        }
    }
}

}  // namespace

namespace {

// Groups nested levels deep, each the only child of the next; with a skinned
// mesh, the innermost group is the skeleton of a mesh that the next one holds.
std::vector<int8_t> nestedGroups(uint32_t levels, bool skinnedMesh = false) {
    SceneWriter w;
    w.header();
    w.endSection();
    // The index of the outermost node so far; 0 means there is none yet.
    uint32_t inner = 0;
    uint32_t first = 1;
    if (skinnedMesh) {
        // add returns the index that ref takes, so everything the mesh refers to is written before
        // it. The array holds three vertices of three one-byte components, which makes the 9 raw
        // bytes.
        const uint32_t positions = w.add(
            20, Body().object3D().byte(1).byte(3).byte(0).u16(3).raw({0, 0, 0, 1, 0, 0, 0, 1, 0}));
        const uint32_t buffer = w.add(
            21, Body().object3D().rgba(0).ref(positions).floats({0, 0, 0, 1}).ref(0).ref(0).u32(0));
        const uint32_t strip = w.add(11, Body().object3D().byte(0).u32(0).u32(1).u32(3));
        const uint32_t skeleton = w.add(9, Body().object3D().transformable().node().u32(0));
        inner = w.add(16, Body()
                              .object3D()
                              .transformable()
                              .node()
                              .ref(buffer)
                              .u32(1)
                              .ref(strip)
                              .ref(0)
                              .ref(skeleton)
                              .u32(0));
        // The skeleton is level 1 and the mesh level 2, so the groups go on from 3. With levels at
        // 5, three groups enclose the mesh and the tree is again exactly 5 deep.
        first = 3;
    }
    for (uint32_t level = first; level <= levels; ++level) {
        Body b;
        b.object3D().transformable().node();
        if (inner != 0) {
            b.u32(1).ref(inner);
        } else {
            b.u32(0);
        }
        inner = w.add(9, b);
    }
    return w.file();
}

}  // namespace

TEST(LoaderHostileTest, ScenesDeeperThanTheLimitAreRefused) {
    // The limit itself must still load and one more level must not. The skinned variants reach the
    // same depths only if the step from a mesh to its skeleton counts as a level.
    const uint32_t limit = Loader::MAX_SCENE_DEPTH;
    EXPECT_EQ("loaded", outcome(nestedGroups(limit)));
    EXPECT_EQ("loaded", outcome(nestedGroups(limit, true)));
    EXPECT_EQ("Scene too deep [null].", outcome(nestedGroups(limit + 1)));
    EXPECT_EQ("Scene too deep [null].", outcome(nestedGroups(limit + 1, true)));
    // Deep enough that releasing the tree would overflow the stack.
    EXPECT_EQ("Scene too deep [null].", outcome(nestedGroups(200000)));
}
