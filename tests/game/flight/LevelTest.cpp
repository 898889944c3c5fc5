/*
 * Checks how the bytes of a level file become the obstacle, landing and target lists of a flight,
 * and how the flight then works through the targets. LevelFile::readBlock cuts one block out of
 * the file, and FlightModel::loadLevel builds the lists from a block and a mission. Targets are
 * pairs of a list and an index, so they hold only as long as the order of the lists does. What a
 * load depends on, such as m_lastOpenLevel or a replaced archive entry, has to be set before
 * loadLevel. Tests that read resources without a FlightRig initialize and free them themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/Errors.h"
#include "game/PackPictureSizes.h"
#include "game/flight/FlightIds.h"
#include "game/flight/FlightModel.h"
#include "game/flight/LevelFile.h"
#include "tests/game/flight/FlightRig.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using flighttest::FlightRig;
using game::FlightIds;
using game::FlightModel;
using game::GameObject;
using game::LevelFile;

// The bytes are copied out before the resources are freed, so callers need no resource set-up of
// their own. A missing resource gives an empty vector, which the size check in
// EveryBlockEndsWhereTheNextBegins reports.
std::vector<int8_t> shippedLevels() {
    toolkit::Resource::initialize();
    auto bytes = toolkit::Resource::getResourceBytes(toolkit::ResourceIDs::RID_DAT_LEVELS);
    toolkit::Resource::freeResources();
    return bytes.value_or(std::vector<int8_t>{});
}

// Used in two units: as an expected object it holds world coordinates, as input to
// airOnlyLevelFile the raw file values, where x has to fit two bytes and y one.
struct Placement {
    int32_t type, x, y;
};

int32_t count(const std::vector<GameObject>& list, int32_t type) {
    int32_t n = 0;
    for (const GameObject& o : list) n += o.m_type == type;
    return n;
}

TEST(Level, BlocksOfTheShippedFile) {
    // The obstacle count is generated objects plus air records: block 2 has 100 and 34, hence 134.
    // It does not change with the mission or m_lastOpenLevel, because a kind that takes no part
    // stays in the list as TYPE_NONE. The same block therefore appears twice, with and without
    // placeholders.
    struct Case {
        int32_t block, mission, lastOpenLevel;
        size_t obstacles, landings;
        int32_t placeholderObstacles, placeholderLandings, birds;
        Placement firstObstacle, firstAir, firstLanding;
        std::vector<std::pair<int32_t, int32_t>> targets;  // list, index
    };
    // clang-format off
    const std::vector<Case> cases = {
        // 110 generated + 59 air records; 87 ground objects.
        {0, 12, 0, 169, 87, 49, 0, 78, {GameObject::TYPE_BIRD, 104, 187},
         {GameObject::TYPE_THUNDERCLOUD, 380, 104}, {GameObject::TYPE_BACK_BUILDING, 200, 18}, {}},
        {0, 12, 12, 169, 87, 0, 0, 78, {GameObject::TYPE_BIRD, 104, 187},
         {GameObject::TYPE_THUNDERCLOUD, 380, 104}, {GameObject::TYPE_BACK_BUILDING, 200, 18}, {}},
        {1, 0, 0, 84, 46, 9, 0, 20, {GameObject::TYPE_CLOUD, 176, 229},
         {GameObject::TYPE_THUNDERCLOUD, 400, 108}, {GameObject::TYPE_BACK_BUILDING, 240, 18},
         {{1, 3}, {1, 10}, {1, 18}, {1, 28}, {1, 39}}},
        {1, 3, 3, 84, 46, 0, 0, 20, {GameObject::TYPE_CLOUD, 176, 229},
         {GameObject::TYPE_THUNDERCLOUD, 400, 108}, {GameObject::TYPE_BACK_BUILDING, 240, 18},
         {{1, 15}, {1, 31}, {1, 47}}},
        // Cars and derricks are in the file but inert on mission 4.
        {2, 4, 4, 134, 62, 6, 15, 100, {GameObject::TYPE_BIRD, 104, 151},
         {GameObject::TYPE_THUNDERCLOUD, 500, 100}, {GameObject::TYPE_BACK_BUILDING, 300, 18},
         {{1, 13}, {1, 24}, {1, 38}, {1, 52}, {1, 67}, {1, 83}, {1, 100}}},
        {2, 7, 7, 134, 62, 0, 0, 100, {GameObject::TYPE_BIRD, 104, 151},
         {GameObject::TYPE_THUNDERCLOUD, 500, 100}, {GameObject::TYPE_BACK_BUILDING, 300, 18},
         {{2, 8}, {2, 17}, {2, 24}, {2, 32}, {2, 41}, {2, 48}, {2, 57}}},
        {3, 8, 8, 173, 49, 8, 13, 55, {GameObject::TYPE_BIRD, 114, 115},
         {GameObject::TYPE_THUNDERCLOUD, 600, 100}, {GameObject::TYPE_HOUSE, 220, 14},
         {{2, 3}, {2, 8}, {2, 12}, {2, 18}, {2, 25}, {2, 29}, {2, 37}, {2, 44}}},
        {3, 11, 11, 173, 49, 0, 0, 55, {GameObject::TYPE_BIRD, 114, 115},
         {GameObject::TYPE_THUNDERCLOUD, 600, 100}, {GameObject::TYPE_HOUSE, 220, 14},
         {{2, 9}, {2, 16}, {2, 20}, {2, 27}, {2, 35}, {2, 42}}},
    };
    // clang-format on
    FlightRig rig;
    // One rig serves all the cases, so each load also has to replace the lists and targets of the
    // one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << " mission " << c.mission);
        rig.model.m_lastOpenLevel = c.lastOpenLevel;
        rig.model.loadLevel(c.block, c.mission);
        const auto& obstacles = rig.model.m_obstacles;
        const auto& landings = rig.model.m_landings;
        // Stops the case on a wrong size, since the checks below index the first entry of both
        // lists.
        ASSERT_EQ(c.obstacles, obstacles.size());
        ASSERT_EQ(c.landings, landings.size());
        EXPECT_EQ(c.placeholderObstacles, count(obstacles, GameObject::TYPE_NONE));
        EXPECT_EQ(c.placeholderLandings, count(landings, GameObject::TYPE_NONE));
        EXPECT_EQ(c.birds, count(obstacles, GameObject::TYPE_BIRD));
        EXPECT_EQ(c.firstObstacle.type, obstacles[0].m_type);
        EXPECT_EQ(c.firstObstacle.x, obstacles[0].getX());
        EXPECT_EQ(c.firstObstacle.y, obstacles[0].getY());
        // Finds the first entry that came from an air record by passing over clouds and birds, the
        // generated kinds. In block 1 entry 0 is a cloud at 176, while the first air record is the
        // thundercloud at 400.
        const GameObject* air = nullptr;
        for (const GameObject& o : obstacles) {
            if (o.m_type != GameObject::TYPE_CLOUD && o.m_type != GameObject::TYPE_BIRD) {
                air = &o;
                break;
            }
        }
        ASSERT_NE(nullptr, air);
        EXPECT_EQ(c.firstAir.type, air->m_type);
        EXPECT_EQ(c.firstAir.x, air->getX());
        EXPECT_EQ(c.firstAir.y, air->getY());
        EXPECT_EQ(c.firstLanding.type, landings[0].m_type);
        EXPECT_EQ(c.firstLanding.x, landings[0].getX());
        EXPECT_EQ(c.firstLanding.y, landings[0].getY());
        ASSERT_EQ(static_cast<int32_t>(c.targets.size()), rig.model.m_naviCount);
        for (size_t i = 0; i < c.targets.size(); ++i) {
            // List 1 is the obstacles: the last target of mission 4 has index 100, past the 62
            // landings of its block.
            EXPECT_EQ(c.targets[i].first, rig.model.m_naviObstacleType[i]);
            EXPECT_EQ(c.targets[i].second, rig.model.m_naviObstacleIndex[i]);
        }
    }
}

TEST(Level, TheSameBlockBuildsTheSameLevel) {
    FlightRig rig;
    rig.model.loadLevel(3, 10);
    // Both lists are copied, because the second load rebuilds them and a reference would compare
    // the new level with itself.
    const auto first = rig.model.m_obstacles;
    const auto firstLandings = rig.model.m_landings;
    // Moves the model's generator to another state between the loads. Positions, animation
    // counters and speeds can only match again if loadLevel does not draw from whatever state it
    // finds.
    rig.model.setSeed(12345);
    rig.model.loadLevel(3, 10);
    ASSERT_EQ(first.size(), rig.model.m_obstacles.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].m_x, rig.model.m_obstacles[i].m_x);
        EXPECT_EQ(first[i].m_y, rig.model.m_obstacles[i].m_y);
        EXPECT_EQ(first[i].m_animationCounter, rig.model.m_obstacles[i].m_animationCounter);
    }
    for (size_t i = 0; i < firstLandings.size(); ++i) {
        EXPECT_EQ(firstLandings[i].m_velocityX, rig.model.m_landings[i].m_velocityX);
    }
}

TEST(Level, PlaceholdersKeepTheKindsLeftOutOfTheHighScoreLevel) {
    // The kinds that are placeholders while m_lastOpenLevel is 0 and real objects once it is 12.
    // In block 0 they make up the 49 placeholders counted in the first test.
    const std::set<int32_t> joining = {GameObject::TYPE_LAUNDRY, GameObject::TYPE_VULTURE,
                                       GameObject::TYPE_OILWELL, GameObject::TYPE_PLANE,
                                       GameObject::TYPE_TORNADO, GameObject::TYPE_BALLOON};
    FlightRig rig;
    rig.model.m_lastOpenLevel = 0;
    rig.model.loadLevel(0, 12);
    const auto fresh = rig.model.m_obstacles;
    rig.model.m_lastOpenLevel = 12;
    rig.model.loadLevel(0, 12);
    const auto& full = rig.model.m_obstacles;
    ASSERT_EQ(fresh.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        // Same place and same draws of the generator either way.
        EXPECT_EQ(full[i].m_x, fresh[i].m_x);
        // The counters match only if a left-out object still uses up its draws; skipping them
        // would shift the values of the objects after it.
        EXPECT_EQ(full[i].m_animationCounter, fresh[i].m_animationCounter);
        // The expected type comes from the full level: a plane there must be TYPE_NONE in the
        // fresh one, and a cloud must be a cloud in both.
        EXPECT_EQ(joining.count(full[i].m_type) ? GameObject::TYPE_NONE : full[i].m_type,
                  fresh[i].m_type);
    }
}

// A block of air records only: no clouds, no ground objects.
std::string airOnlyLevelFile(const std::vector<Placement>& records) {
    using toolkittest::be16;
    using toolkittest::be32;
    // The last byte before the records is their count, so a list has to fit one byte.
    std::string block = be32(0xCDEDF3) + be32(0x64C3E6) + be32(0) + be16(7) +
                        std::string{0, 0, 0, static_cast<char>(records.size())};
    // Each record takes four bytes: the type, x with the high byte first, and the height.
    for (const Placement& r : records) {
        block += std::string{static_cast<char>(r.type)} + be16(r.x) +
                 std::string{static_cast<char>(r.y)};
    }
    // In front of the block stand the number of blocks and one two-byte offset. The offset is 0
    // although the block starts at byte 3, so offsets count from the end of that table. The
    // closing zero is the count of ground objects. Braces matter here: std::string{0} is a string
    // of one zero byte.
    return std::string{1} + be16(0) + block + std::string{0};
}

// Thunderclouds are 224 px wide and planes 176 px, so a thundercloud at
// file x 106 and a plane at 100 both have their left edge at 312. Planes are
// the targets of mission 4.
TEST(Level, AirRecordsGoInByLeftEdgeSearchingOnFromThePreviousOne) {
    constexpr int32_t T = GameObject::TYPE_THUNDERCLOUD, P = GameObject::TYPE_PLANE;
    // World x is four times file x, and the left edge is x less half the width: a plane at 100
    // gives 400 - 88 = 312, a thundercloud at 105 gives 420 - 112 = 308 and goes in front. Targets
    // are listed in file order with their final indexes. In the second case the plane at 800 is
    // the first target, and the plane at 400 inserted before it moves it from index 1 to 2, hence
    // {2, 1}.
    struct Case {
        const char* what;
        std::vector<Placement> records;                  // type, file x, file height
        std::vector<std::pair<int32_t, int32_t>> order;  // type, world x
        std::vector<int32_t> targets;
    };
    const Case cases[] = {
        {"a left edge smaller than the previous one goes in front of it",
         {{P, 100, 25}, {T, 105, 25}},
         {{T, 420}, {P, 400}},
         {1}},
        {"a tie with an earlier record keeps file order",
         {{T, 106, 25}, {P, 200, 25}, {P, 100, 25}},
         {{T, 424}, {P, 400}, {P, 800}},
         {2, 1}},
        {"a tie with the record just placed keeps file order",
         {{T, 106, 25}, {P, 100, 25}},
         {{T, 424}, {P, 400}},
         {1}},
        {"records in order stay in order",
         {{P, 100, 25}, {T, 200, 25}, {P, 300, 25}},
         {{P, 400}, {T, 800}, {P, 1200}},
         {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to stand before loadLevel reads the entry, and lasts for this case alone.
        toolkittest::ArchiveOverride levels({{"117", airOnlyLevelFile(c.records)}});
        FlightRig rig;
        rig.model.loadLevel(0, 4);
        const auto& obstacles = rig.model.m_obstacles;
        ASSERT_EQ(c.order.size(), obstacles.size());
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(c.order[i].first, obstacles[i].m_type) << i;
            EXPECT_EQ(c.order[i].second, obstacles[i].getX()) << i;
        }
        EXPECT_TRUE(rig.model.m_landings.empty());
        ASSERT_EQ(static_cast<int32_t>(c.targets.size()), rig.model.m_naviCount);
        for (size_t n = 0; n < c.targets.size(); ++n) {
            EXPECT_EQ(FlightModel::NAVI_LIST_OBSTACLES, rig.model.m_naviObstacleType[n]);
            EXPECT_EQ(c.targets[n], rig.model.m_naviObstacleIndex[n]) << n;
        }
    }
}

// Every block, with every kind taking part: the obstacle list is ordered by
// left edge, as the live window needs, and every target is an object of the
// kind its mission asks for.
TEST(Level, ShippedBlocksComeOutOrderedByLeftEdge) {
    // Mission 12 has no targets, so its targetType of 0 is never compared.
    struct Case {
        int32_t block, mission, targetType;
    };
    FlightRig rig;
    rig.model.m_lastOpenLevel = 12;
    for (const Case& c :
         {Case{0, 12, 0}, Case{1, 0, GameObject::TYPE_THUNDERCLOUD},
          Case{1, 1, GameObject::TYPE_LAUNDRY}, Case{1, 2, GameObject::TYPE_VULTURE},
          Case{1, 3, GameObject::TYPE_OILWELL}, Case{2, 4, GameObject::TYPE_PLANE},
          Case{2, 6, GameObject::TYPE_TORNADO}, Case{3, 9, GameObject::TYPE_BALLOON},
          Case{3, 11, GameObject::TYPE_COW}}) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << " mission " << c.mission);
        rig.model.loadLevel(c.block, c.mission);
        const auto& obstacles = rig.model.m_obstacles;
        for (size_t i = 1; i < obstacles.size(); ++i) {
            // Equal left edges are allowed. The comparison uses edges and not centres, because a
            // wide object may have its centre behind that of a narrow one and still begin first.
            EXPECT_LE(obstacles[i - 1].getX() - obstacles[i - 1].m_width / 2,
                      obstacles[i].getX() - obstacles[i].m_width / 2)
                << "entry " << i << ", type " << obstacles[i].m_type;
        }
        for (int32_t n = 0; n < rig.model.m_naviCount; ++n) {
            const auto& list = rig.model.m_naviObstacleType[n] == FlightModel::NAVI_LIST_OBSTACLES
                                   ? obstacles
                                   : rig.model.m_landings;
            // Guards the index below, and catches an index that belongs to the other list when
            // that list is longer.
            ASSERT_LT(rig.model.m_naviObstacleIndex[n], static_cast<int32_t>(list.size()));
            EXPECT_EQ(c.targetType, list[rig.model.m_naviObstacleIndex[n]].m_type) << n;
        }
    }
}

TEST(LevelFile, EveryBlockEndsWhereTheNextBegins) {
    const std::vector<int8_t> file = shippedLevels();
    ASSERT_EQ(1283u, file.size());
    // The count is an unsigned byte, while the file is held as signed ones.
    const int32_t blocks = static_cast<uint8_t>(file[0]);
    ASSERT_EQ(4, blocks);
    for (int32_t b = 0; b < blocks; ++b) {
        const game::LevelBlock block = LevelFile::readBlock(file, b);
        // The last block has no successor, so its end is compared with the size of the file.
        const int32_t next = b + 1 < blocks ? LevelFile::readBlock(file, b + 1).start
                                            : static_cast<int32_t>(file.size());
        EXPECT_EQ(next, block.end) << b;
    }
    const game::LevelBlock block2 = LevelFile::readBlock(file, 2);
    EXPECT_EQ(63466, block2.seed);
    EXPECT_EQ(100, block2.clouds);
    EXPECT_EQ(80, block2.spacing);
    EXPECT_EQ(100, block2.birdPercent);
    EXPECT_EQ(34u, block2.airRecords.size());
    EXPECT_EQ(62, block2.groundObjects);
    EXPECT_EQ(0x2B323F, block2.colours[0]);
}

TEST(LevelFile, ShortOrWrongDataFailsCleanly) {
    const std::vector<int8_t> file = shippedLevels();
    // Every cut inside block 3 and a block the file does not have.
    const int32_t start3 = LevelFile::readBlock(file, 3).start;
    // Cuts go byte by byte up to 12, which covers the count and four two-byte offsets (1 + 4 x 2 =
    // 9), then in steps of 97, and byte by byte again once they have reached block 3.
    for (size_t cut = 0; cut < file.size(); cut += cut < 12 || cut >= size_t(start3) ? 1 : 97) {
        const std::vector<int8_t> shorter(file.data(), file.data() + cut);
        EXPECT_THROW(LevelFile::readBlock(shorter, 3), base::IOException) << cut;
    }
    // The file has blocks 0 to 3, so 4 and -1 are the nearest numbers outside on either side.
    EXPECT_THROW(LevelFile::readBlock(file, 4), base::IOException);
    EXPECT_THROW(LevelFile::readBlock(file, -1), base::IOException);
    std::vector<int8_t> negative = file;
    // Byte 1 is the high byte of the first offset; 0x80 there makes it at most -32513 as a signed
    // 16-bit number.
    negative[1] = static_cast<int8_t>(0x80);  // offset of block 0 below zero
    EXPECT_THROW(LevelFile::readBlock(negative, 0), base::IOException);
}

}  // namespace

namespace {

TEST(PackPictureSizes, SizesFromTheHeadersAndNoneForWhatIsNoPicture) {
    toolkit::Resource::initialize();
    game::PackPictureSizes sizes;
    struct Case {
        int32_t id, width, height;
    };
    // The last four ids, a negative one and one far too large among them, must give 0 x 0 and not
    // fail.
    for (const Case& c : {Case{80, 176, 88}, Case{65, 120, 96}, Case{17, 400, 72}, Case{-1, 0, 0},
                          Case{106, 0, 0}, Case{118, 0, 0}, Case{5000, 0, 0}}) {
        const game::PictureSize s = sizes.pictureSize(c.id);
        EXPECT_EQ(c.width, s.width) << c.id;
        EXPECT_EQ(c.height, s.height) << c.id;
    }
    toolkit::Resource::freeResources();
}

TEST(Navigation, TargetsAdvanceAsTheHeroPassesThem) {
    FlightRig rig;
    rig.startMission(0, 0);
    FlightModel& m = rig.model;
    ASSERT_EQ(5, m.m_naviCount);
    ASSERT_EQ(0, m.m_currentNavi);
    const GameObject& first = m.m_obstacles[m.m_naviObstacleIndex[0]];
    const GameObject& second = m.m_obstacles[m.m_naviObstacleIndex[1]];
    // Past the first target and about 300 units short of the second.
    rig.flyAt((second.getX() - 300) * 256 / 57, 2000, 1, 0);
    // flyAt takes pixels, 256/57 of them to a world unit: 570 units are 2560 pixels. This confirms
    // in world units that the first target lies behind him.
    ASSERT_GT(m.m_player.getX(), first.getX());
    // Cuts the list just after the second target and switches the rest off, so that no collision
    // disturbs the pass. Shrinking a vector leaves the references to the remaining elements valid.
    m.m_obstacles.resize(m.m_naviObstacleIndex[1] + 1);
    for (GameObject& o : m.m_obstacles) o.m_active = false;
    rig.pass(33);
    EXPECT_EQ(1, m.m_currentNavi);
    // On the very first level the target ball raises its help once.
    EXPECT_EQ(FlightModel::GAME_STATE_SMART_HELPER, m.nextGameState());
    EXPECT_EQ(std::vector<int32_t>{FlightIds::TID_NAVIHELP}, rig.host.opened.back().textIds);
    EXPECT_TRUE(m.m_naviHelpRaised);
}

TEST(Navigation, TargetsOutsideTheListsAreSkipped) {
    FlightRig rig;
    rig.startMission(0, 1);
    FlightModel& m = rig.model;
    // An index far past the end, a list number that is neither list, and, with both lists emptied,
    // indexes that have lost their objects: each must be stepped over without a lookup.
    m.m_naviObstacleIndex[0] = 100000;
    m.m_naviObstacleType[0] = FlightModel::NAVI_LIST_LANDINGS;
    m.m_naviObstacleType[1] = 7;
    m.m_obstacles.clear();
    m.m_landings.clear();
    rig.flyAt(3000, 2000, 1, 0);
    rig.pass(33);
    // A single pass skips all the targets, leaving the current one at the count, one past the
    // last.
    EXPECT_EQ(m.m_naviCount, m.m_currentNavi);
}

}  // namespace
