/*
 * Translates a text description of landscape blocks into the binary level file and verifies the
 * result. compile gathers each block's air and ground records in buffers of their own while it
 * reads lines, then writes an offset table and the blocks one after another. check reads the same
 * layout in order and compares each block with the fixed expectations in kBlocks. Both sides share
 * the type ranges and the rule that counts a barrel record as three objects.
 */
#include "tools/archive-compiler/LevelFile.h"

#include <array>
#include <map>
#include <sstream>

#include "tools/archive-compiler/ByteReader.h"
#include "tools/archive-compiler/ByteWriter.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/SourceFile.h"

namespace archive_compiler {

namespace {

// These values are the type bytes of the file, running from 11 to 28 without a gap. The order
// matters too: isAir and isGround test ranges, so a new type must go into the right half.
enum ObjectType {
    kPlane = 11,
    kThundercloud,
    kVulture,
    kBalloon,
    kTornado,
    kOilwell,
    kLaundry,
    kWindmill,
    kHouse,
    kTrailer,
    kBuilding,
    kBackBuilding,
    kDerrick,
    kCowboy,
    kCactus,
    kCow,
    kBarrel,
    kCar,
};

// The words a source line may begin with, apart from block. Each enumerator has an entry, and each
// is either air or ground, so compile can treat whatever is not air as ground.
const std::map<std::string, int> kTypes = {
    {"PLANE", kPlane},       {"THUNDERCLOUD", kThundercloud},
    {"VULTURE", kVulture},   {"BALLOON", kBalloon},
    {"TORNADO", kTornado},   {"OILWELL", kOilwell},
    {"LAUNDRY", kLaundry},   {"WINDMILL", kWindmill},
    {"HOUSE", kHouse},       {"TRAILER", kTrailer},
    {"BUILDING", kBuilding}, {"BACK_BUILDING", kBackBuilding},
    {"DERRICK", kDerrick},   {"COWBOY", kCowboy},
    {"CACTUS", kCactus},     {"COW", kCow},
    {"BARREL", kBarrel},     {"CAR", kCar},
};

bool isAir(int type) {
    // Covers 11 to 17; a byte outside both this range and the one in isGround is no known type.
    return type >= kPlane && type <= kLaundry;
}
bool isGround(int type) {
    return type >= kWindmill && type <= kCar;
}
// A barrel record stands for a stack of three barrels.
int objectsOf(int type) {
    // The file's ground count is in objects, not records: two cows and one barrel record count as
    // 5.
    return type == kBarrel ? 3 : 1;
}

// The mission whose navigation targets are objects of this type, or -1.
int naviMission(int type) {
    switch (type) {
        case kThundercloud:
            return 0;
        case kLaundry:
            return 1;
        case kVulture:
            return 2;
        case kOilwell:
            return 3;
        case kPlane:
            return 4;
        case kCar:
            return 5;
        case kTornado:
            return 6;
        case kDerrick:
            return 7;
        case kCactus:
            return 8;
        case kBalloon:
            return 9;
        case kCowboy:
            return 10;
        case kCow:
            return 11;
        default:
            return -1;
    }
}

// The header values check compares. airRecords counts records, while groundObjects counts a barrel
// record as three.
struct BlockCounts {
    int seed, clouds, spacing, birdPercent, airRecords, groundObjects;
};

// What each block of the shipped file must hold; block b serves missions
// 4(b-1)..4(b-1)+3, block 0 the high-score level.
constexpr std::array<BlockCounts, 4> kBlocks = {{
    {14293, 110, 80, 74, 59, 87},
    {24163, 70, 80, 34, 14, 46},
    {63466, 100, 80, 100, 34, 62},
    {22186, 120, 90, 48, 53, 49},
}};
constexpr int kMaxNaviTargets = 8;

// A block under construction. The file puts each count ahead of its records and all air records
// ahead of the ground ones, while source lines may mix the two, so both kinds are buffered until
// the block is written.
struct Block {
    // Kept so that errors found after the last line was read can still point at the block's own
    // line.
    const SourceFile::Line* line = nullptr;
    std::map<std::string, std::string> head;
    ByteWriter air;
    int airRecords = 0;
    ByteWriter ground;
    int groundObjects = 0;
    // Starts below 0 so that the first ground object may stand at x = 0.
    int lastGroundX = -1;
};

int worldUnits(const SourceFile& source, const SourceFile::Line& line, const std::string& word,
               int high) {
    // The source gives positions in units four times finer than the stored ones, and high is a
    // limit in stored units. With high = 255 the word 1020 becomes 255, while 6 and 1024 are
    // refused.
    const long long v = source.number(line, word);
    if (v < 0 || v % 4 != 0 || v / 4 > high) {
        source.fail(line,
                    "'" + word + "' must be a multiple of 4 from 0 to " + std::to_string(4 * high));
    }
    return static_cast<int>(v / 4);
}

}  // namespace

std::vector<uint8_t> LevelFile::compile(const std::string& sourcePath) {
    const SourceFile source(sourcePath);
    std::vector<Block> blocks;
    for (const SourceFile::Line& line : source.lines()) {
        const std::string& word = line.words[0];
        if (word == "block") {
            // The number must equal the count of blocks so far, so a skipped, repeated or swapped
            // block is refused.
            if (line.words.size() < 2 ||
                source.number(line, line.words[1]) != static_cast<long long>(blocks.size())) {
                source.fail(line, "blocks are numbered 0, 1, 2, ... in order");
            }
            Block block;
            block.line = &line;
            // The key=value words are only stored here; a missing or malformed one is reported
            // when the block is written.
            block.head = source.keyValues(line, 2);
            blocks.push_back(std::move(block));
            continue;
        }
        if (blocks.empty()) source.fail(line, "object before the first block");
        if (!kTypes.count(word)) source.fail(line, "unknown object type '" + word + "'");
        Block& block = blocks.back();
        const int type = kTypes.at(word);
        if (line.words.size() < 2) source.fail(line, "expected <type> <x> [height]");
        const int x = worldUnits(source, line, line.words[1], 32767);
        if (isAir(type)) {
            if (line.words.size() > 3) source.fail(line, "expected <type> <x> [height]");
            // An air object without a height is stored with height 0.
            const int height =
                line.words.size() == 3 ? worldUnits(source, line, line.words[2], 255) : 0;
            block.air.u8(type);
            block.air.s16(x);
            block.air.u8(height);
            ++block.airRecords;
        } else {
            if (line.words.size() != 2) source.fail(line, "ground objects have no height");
            // Equal x values are allowed; only a step back to the left is refused.
            if (x < block.lastGroundX)
                source.fail(line, "ground objects must be listed in x order");
            block.lastGroundX = x;
            block.ground.u8(type);
            block.ground.s16(x);
            block.groundObjects += objectsOf(type);
        }
    }

    ByteWriter out;
    out.u8(static_cast<int>(blocks.size()));
    // Reserves two bytes per block for the offset table. Where a block starts is known only when
    // it is written, so the loop below patches the entries.
    for (size_t b = 0; b < blocks.size(); ++b) out.s16(0);
    for (size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        const SourceFile::Line& line = *block.line;
        // An offset counts from the byte after its own entry. With four blocks the table ends at
        // byte 9 and the first entry at byte 3, so block 0 stores 9 - 3 = 6.
        const size_t afterOffset = 1 + 2 * b + 2;
        out.patchS16(1 + 2 * b, static_cast<int>(out.size() - afterOffset));
        if (!block.head.count("colours"))
            source.fail(line, "block needs colours=RRGGBB,RRGGBB,RRGGBB");
        std::stringstream colours(block.head.at("colours"));
        // The loop accepts whatever number of colours is listed and n is compared afterwards, so
        // too few and too many are caught by one test.
        int n = 0;
        for (std::string c; std::getline(colours, c, ','); ++n)
            out.s32(source.number(line, "0x" + c));
        if (n != 3) source.fail(line, "a block has three colours");
        out.u16(static_cast<int>(source.required(line, block.head, "seed")));
        out.u8(static_cast<int>(source.required(line, block.head, "clouds")));
        out.u8(static_cast<int>(source.required(line, block.head, "spacing")));
        out.u8(static_cast<int>(source.required(line, block.head, "birds")));
        out.u8(block.airRecords);
        out.bytes(block.air.data());
        // Unlike the air count above, this is a number of objects, so a reader has to add up
        // barrel stacks to know when the records end.
        out.u8(block.groundObjects);
        out.bytes(block.ground.data());
    }
    return out.data();
}

void LevelFile::check(const std::vector<uint8_t>& file) {
    ByteReader in(file, "117");
    const size_t count = static_cast<size_t>(in.u8());
    if (count != kBlocks.size()) in.fail("expected 4 blocks");
    std::vector<size_t> starts;
    for (size_t b = 0; b < count; ++b) {
        const int offset = in.s16();
        if (offset < 0) in.fail("block offset is negative");
        // Undoes the relative offset: the entry of block b ends at 1 + 2 * b + 2, and the stored
        // value is added to that.
        starts.push_back(1 + 2 * b + 2 + static_cast<size_t>(offset));
    }
    for (size_t b = 0; b < count; ++b) {
        // Blocks must follow each other without gap or overlap; block 0 must start right after the
        // offset table.
        if (in.position() != starts[b])
            in.fail("block " + std::to_string(b) + " does not start where the previous one ends");
        const std::string where = "block " + std::to_string(b) + ": ";
        for (int c = 0; c < 3; ++c) {
            // The cast turns a negative value into a large one, so colours with the top bit set
            // fail as well.
            if (static_cast<uint32_t>(in.s32()) > 0xFFFFFF)
                in.fail(where + "colour has bits above RRGGBB");
        }
        const BlockCounts& want = kBlocks[b];
        // Values in braces are evaluated from left to right, so the reads follow the file order.
        // The last field is just filled with 0, since the ground count comes after the air
        // records.
        const BlockCounts got{in.u16(), in.u8(), in.u8(), in.u8(), in.u8(), 0};
        if (got.seed != want.seed || got.clouds != want.clouds || got.spacing != want.spacing ||
            got.birdPercent != want.birdPercent || got.airRecords != want.airRecords) {
            in.fail(where + "seed, clouds, spacing, bird percent or air record count differ");
        }
        // Counts records per type, air and ground together. A barrel stack counts once, which does
        // no harm because naviMission gives barrels no mission.
        std::map<int, int> navi;
        for (int r = 0; r < got.airRecords; ++r) {
            const int type = in.u8();
            if (!isAir(type)) in.fail(where + "air record of type " + std::to_string(type));
            if (in.s16() < 0) in.fail(where + "air record left of the cannon");
            in.u8();
            ++navi[type];
        }
        const int groundObjects = in.u8();
        if (groundObjects != want.groundObjects) in.fail(where + "ground object count differs");
        int objects = 0;
        int lastX = -1;
        // Runs on objects rather than records, so a stack can overshoot: with a count of 4, two
        // cows and a barrel record reach 5, which the test after the loop reports.
        while (objects < groundObjects) {
            const int type = in.u8();
            if (!isGround(type)) in.fail(where + "ground record of type " + std::to_string(type));
            const int x = in.s16();
            if (x < lastX) in.fail(where + "ground records are not in x order");
            lastX = x;
            objects += objectsOf(type);
            ++navi[type];
        }
        if (objects != groundObjects)
            in.fail(where + "a barrel stack runs past the ground object count");
        for (const auto& [type, n] : navi) {
            const int mission = naviMission(type);
            // A type is limited only in the block that serves its mission: cars belong to mission
            // 5, and 5 / 4 + 1 = 2. The test mission >= 0 is needed because -1 / 4 + 1 is 1, which
            // would limit types without a mission in block 1.
            const bool served = b == 0 ? mission == 12 : mission / 4 + 1 == static_cast<int>(b);
            if (mission >= 0 && served && n > kMaxNaviTargets) {
                in.fail(where + "more than 8 navigation targets for mission " +
                        std::to_string(mission));
            }
        }
    }
    if (in.remaining() != 0) in.fail("bytes after the last block");
}

}  // namespace archive_compiler
