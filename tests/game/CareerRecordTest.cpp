// The career and its record stores "Car" and "Gen": the exact bytes after
// known flights, the erase, the cheat that saves nothing, and damaged records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "emulator/profile/rms/RecordStore.h"
#include "game/Career.h"
#include "game/Zavrosk.h"
#include "tests/support/StoreDirectory.h"
#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"

namespace {

using game::Career;
using toolkit::DataStorage;
using Bytes = std::vector<int8_t>;

// Each value becomes four bytes, high byte first, because the shifts run 24, 16, 8, 0 and the cast
// keeps the low eight bits. 0x21 gives 0, 0, 0, 0x21, and -1 gives four bytes of -1.
Bytes be32s(const std::vector<int32_t>& values) {
    Bytes out;
    for (int32_t v : values)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(int8_t(v >> shift));
    return out;
}

// Passing false keeps the lookup from creating the store it asks about. A base::Exception from the
// open or from getRecord(1) becomes nullopt, so a missing store and a missing record look the same
// to a test; another exception type would escape.
std::optional<Bytes> storedRecord(const std::u16string& store) {
    try {
        return rms::RecordStore::openRecordStore(store, false)->getRecord(1);
    } catch (const base::Exception&) {
        return std::nullopt;
    }
}

TEST(CareerRecordTest, TheRecordAfterKnownFlights) {
    Career career;
    // Mission 0 done with 1000: min(2, 2 x 1000 / 3000) + 3 = 3 %, level 1 opens.
    auto outcome = career.careerFlightFinished(0, 1000, true);
    // The rating counts whole thirds of par: 3 x 1000 / 3000 = 1.
    EXPECT_EQ(1, outcome.rating);
    EXPECT_TRUE(outcome.levelOpened);
    // A weaker flight later never lowers it.
    career.careerFlightFinished(0, 0, false);
    // Mission 1 above par and done: 5 + 3 = 8 %, level 2 opens.
    career.careerFlightFinished(1, 9000, true);
    // Mission 2 not done, half par: 6 x 2500 / 5000 = 3 %, nothing opens.
    outcome = career.careerFlightFinished(2, 2500, false);
    // Level 3 stays shut because the mission was not done, although the flight earned 3 %.
    EXPECT_FALSE(outcome.levelOpened);
    career.m_portfolioStuntsCollected[0] = true;
    career.m_portfolioStuntsCollected[5] = true;
    career.m_highscoreStuntsCollected[3] = true;
    // Sixteen ints: the portfolio marks as bits (indexes 0 and 5 give 1 + 32 = 0x21), twelve level
    // percentages, the last open level, then the levels-completed and fully-completed flags.
    EXPECT_EQ(be32s({0x21, 3, 8, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}), career.careerRecord());
    EXPECT_EQ(64u, career.careerRecord().size());
    // The high-score marks have a record of their own, one int with bit i for index i, so index 3
    // gives 8.
    EXPECT_EQ(be32s({0x08}), career.generalRecord());
    // The total is the plain sum of the level percentages: 3 + 8 + 3.
    EXPECT_EQ(14, career.getCareerPercentage());
    EXPECT_EQ(0, career.getCareerLevel());
}

TEST(CareerRecordTest, RatingIsHeldAtOneWithoutTheMission) {
    // For mission 0 with par 3000, 2000 gives 2, 999 rounds down to 0, and 90000 stops at 3.
    // Without the mission done, 3000 would give 3 but is held at 1. Mission 12 is exempt from that
    // hold: 20000 gives 3 although it is not done.
    const struct {
        int32_t mission, total;
        bool done;
        int32_t rating;
    } cases[] = {
        {0, 3000, true, 3},  {0, 3000, false, 1},   {0, 999, false, 0},   {0, 2000, true, 2},
        {0, 90000, true, 3}, {12, 20000, false, 3}, {12, 6666, false, 0}, {11, 14000, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rating, Career::rating(c.mission, c.total, c.done))
            << c.mission << " " << c.total << " " << c.done;
}

TEST(CareerRecordTest, ANewCareerOpensLevelOneAndEveryLevelMaxedIsOneHundred) {
    Career career;
    EXPECT_FALSE(career.missionLocked(0));
    EXPECT_TRUE(career.missionLocked(1));
    // Exactly par with the mission done is enough for a level's maximum. Each pass also opens the
    // next level, and the last one takes m_lastOpenLevel to 12, one past the last career mission.
    for (int32_t m = 0; m < Career::LEVEL_COUNT; ++m)
        career.careerFlightFinished(m, Career::LEVEL_PAR_SCORES[size_t(m)], true);
    // The level maxima are 5, 8, 9, five times 10, then 9, 8, 7 and 4, which add up to 100.
    // Changing one of them means balancing the others.
    EXPECT_EQ(100, career.getCareerPercentage());
    EXPECT_EQ(5, career.getCareerLevel());
    EXPECT_EQ(12, career.m_lastOpenLevel);
    for (int32_t m = 0; m < Career::LEVEL_COUNT; ++m) EXPECT_TRUE(career.missionAtTop(m)) << m;
}

TEST(CareerRecordTest, DamagedRecordsAreClampedOnLoad) {
    // Percentages are held between 0 and their own level's maximum: for level 1, 99 becomes 8; for
    // level 0, -5 becomes 0. The last open level is held to 0..12, so 99 becomes 12 and -7 becomes
    // 0. A flag counts as set when it is exactly 1, so 2 and -1 read as false. Values the record
    // is too short to hold stay at zero.
    const struct {
        const char* what;
        Bytes bytes;
        std::array<int32_t, 12> percentages;
        int32_t lastOpen;
        bool levels, full;
        int32_t bits;
    } cases[] = {
        {"empty", {}, {}, 0, false, false, 0},
        {"short: only the marks and two levels",
         be32s({0x7FFFFFFF, 2, 99}),
         {2, 8},
         0,
         false,
         false,
         0x3F},
        {"out of range everywhere",
         be32s({-1, -5, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 99, 2, -1}),
         {0, 8, 9, 10, 10, 10, 10, 10, 9, 8, 7, 4},
         12,
         false,
         false,
         0x3F},
        {"negative last level and flags set",
         be32s({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -7, 1, 1}),
         {},
         0,
         true,
         true,
         1},
        {"a trailing partial int is ignored",
         [] {
             // The sixteen ints are complete and the extra byte makes 65. The 5 in the last-level
             // place shows that the whole ints before it still load.
             Bytes b = be32s({0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0, 0});
             b.push_back(7);
             return b;
         }(),
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         5,
         false,
         false,
         0},
    };
    for (const auto& c : cases) {
        // A new career for each row, so that a value the record leaves out cannot be left over
        // from the row before.
        Career career;
        career.readCareerRecord(c.bytes);
        EXPECT_EQ(c.percentages, career.m_careerLevelPercentages) << c.what;
        EXPECT_EQ(c.lastOpen, career.m_lastOpenLevel) << c.what;
        EXPECT_EQ(c.levels, career.m_levelsCompleted) << c.what;
        EXPECT_EQ(c.full, career.m_careerFullyCompleted) << c.what;
        // Packs the six flags back into one int to compare with the row. The higher bits of
        // 0x7FFFFFFF or -1 have no flag, so both come back as 0x3F.
        int32_t bits = 0;
        for (size_t i = 0; i < 6; ++i) bits |= career.m_portfolioStuntsCollected[i] ? 1 << i : 0;
        EXPECT_EQ(c.bits, bits) << c.what;
        EXPECT_LE(career.getCareerPercentage(), 100) << c.what;
        EXPECT_GE(career.getCareerLevel(), 0) << c.what;
        EXPECT_LE(career.getCareerLevel(), 5) << c.what;
    }
}

// Runs a whole game over its record stores. dir is declared before game, so it exists before SetUp
// builds the game and outlives it at the end.
class StoredCareerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The settings table is static and outlives each test. It is zeroed before the game is
        // built, so that the constructor cannot meet a value set by an earlier test.
        for (auto& v : DataStorage::sm_setTable) v = 0;
        game = std::make_unique<game::Zavrosk>();
    }
    void TearDown() override {
        // The game goes first, while the static resources it may still use are loaded.
        game.reset();
        toolkit::Resource::freeResources();
    }
    rmstest::StoreDirectory dir;
    std::unique_ptr<game::Zavrosk> game;
};

TEST_F(StoredCareerTest, EraseWritesZerosAndKeepsTheHighScoreMarks) {
    Career& career = game->career();
    career.careerFlightFinished(0, 3000, true);
    career.m_portfolioStuntsCollected[2] = true;
    career.m_highscoreStuntsCollected[5] = true;
    game->saveState();
    ASSERT_EQ(career.careerRecord(), storedRecord(u"Car"));
    game->eraseCareer();
    // Erasing overwrites the record with sixteen zero ints and keeps the store, so a missing store
    // would fail here too. The high-score mark 5 survives as 1 << 5 = 0x20.
    EXPECT_EQ(Bytes(64, 0), storedRecord(u"Car"));
    EXPECT_EQ(be32s({0x20}), storedRecord(u"Gen"));
    EXPECT_EQ(1, DataStorage::get(DataStorage::IS_CAREER_EMPTY));
    // An empty career saves nothing more until it is played again.
    career.careerFlightFinished(0, 3000, true);
    // The flight above changed the career in memory, but IS_CAREER_EMPTY is still 1, so this save
    // must leave the zeros in place.
    game->saveState();
    EXPECT_EQ(Bytes(64, 0), storedRecord(u"Car"));
}

TEST_F(StoredCareerTest, NothingIsSavedWhileTheCheatIsOn) {
    game->career().careerFlightFinished(0, 3000, true);
    game->flight().m_keys.m_cheatON = true;
    game->saveState();
    // No save came before this one, so nullopt shows that the call did not even create the stores.
    // The flight stays in memory, and the save after the cheat is switched off writes it.
    EXPECT_FALSE(storedRecord(u"Car"));
    EXPECT_FALSE(storedRecord(u"Gen"));
    game->flight().m_keys.m_cheatON = false;
    game->saveState();
    EXPECT_EQ(game->career().careerRecord(), storedRecord(u"Car"));
}

// A photo is the career's the moment it is taken: a flight left with Menu,
// or a game quit, before the landing keeps it, and the next level start
// does not take it back.
TEST_F(StoredCareerTest, APhotographedStuntIsStoredWhenTheFlightIsLeftBeforeItsEnd) {
    using game::FlightModel;
    using game::GameObject;
    DataStorage::set(DataStorage::SELECTED_MISSION, 4);
    game->startGame(false);
    // The hero flies into a tornado.
    FlightModel& f = game->flight();
    GameObject tornado(GameObject::TYPE_TORNADO);
    tornado.m_width = 140;
    tornado.m_height = 260;
    // The x position is 667 in integer arithmetic.
    tornado.setPosition(3000 * 57 / 256, 60);
    // The tornado is the sole obstacle and there is nothing to land on, so the pass below cannot
    // end in some other event.
    f.m_obstacles = {tornado};
    f.m_landings.clear();
    f.setState(FlightModel::GAME_STATE_FLIGHT);
    // The hero starts on the tornado's own screen position, so the two already overlap in the
    // first pass.
    f.m_player.setScreenPosition(tornado.getScreenX(), tornado.getScreenY());
    f.m_player.m_velocityX = 1;
    f.m_player.m_velocityY = 0;
    f.m_player.m_state = FlightModel::PLAYER_STATE_FALLING;
    // This single pass must both take the photo and store it; the test makes no save call of its
    // own.
    game->logicUpdate(33, 0);
    ASSERT_EQ(FlightModel::GAME_STATE_SNAPSHOT, f.nextGameState());
    // Left with Menu here: the flight never ends.
    const int32_t tornadoBit = 1 << FlightModel::SNAPSHOT_TYPE_TORNADO;
    ASSERT_TRUE(storedRecord(u"Car"));
    // Byte 3 is the low byte of the first big-endian int, where the portfolio marks are. The
    // assertion above keeps an empty optional from being dereferenced.
    EXPECT_EQ(tornadoBit, (*storedRecord(u"Car"))[3]);
    EXPECT_EQ(be32s({tornadoBit}), storedRecord(u"Gen"));
    // The flight and the career each hold their own marks, so both are checked after the new
    // start.
    game->startGame(false);
    EXPECT_TRUE(f.m_portfolioStuntsCollected[FlightModel::SNAPSHOT_TYPE_TORNADO]);
    EXPECT_TRUE(game->career().m_portfolioStuntsCollected[FlightModel::SNAPSHOT_TYPE_TORNADO]);
}

TEST_F(StoredCareerTest, AStoredCareerLoadsClampedAndMarksTheCareerStarted) {
    {
        auto store = rms::RecordStore::openRecordStore(u"Car", true);
        // The 3 sets marks 0 and 1, the 50 is cut to level 0's maximum of 5, and the 40 is cut to
        // 12.
        const Bytes bytes = be32s({3, 50, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 40, 1, 0});
        store->addRecord(bytes, 0, int32_t(bytes.size()));
    }
    // Set to 1 first, so that the 0 expected below must come from loadState.
    DataStorage::set(DataStorage::IS_CAREER_EMPTY, 1);
    game->loadState();
    EXPECT_EQ(0, DataStorage::get(DataStorage::IS_CAREER_EMPTY));
    EXPECT_EQ(5, game->career().m_careerLevelPercentages[0]);
    EXPECT_EQ(12, game->career().m_lastOpenLevel);
    EXPECT_TRUE(game->career().m_levelsCompleted);
    EXPECT_TRUE(game->career().m_portfolioStuntsCollected[1]);
}

}  // namespace
