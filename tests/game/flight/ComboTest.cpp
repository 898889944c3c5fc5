/*
 * Sets birds and planes in the path of a flying hero and checks how chained hits raise the points
 * and how a plane hit halts the flight for a photo. Each run holds one flight model whose combo,
 * score and mission state carry over from hit to hit, so the order of the hits is what is tested.
 * Time moves only through passes of a chosen length, which makes the expiry of a chain and the
 * photo's stages exact to one pass. A test that needs a clean chain starts a new run.
 */
#include <gtest/gtest.h>

#include "game/flight/FlightModel.h"
#include "tests/game/flight/FlightRig.h"

namespace {

using flighttest::FlightRig;
using game::FlightModel;
using game::GameObject;

// A hero in free flight and birds put in his way one pass at a time.
struct BirdRun {
    explicit BirdRun(int32_t lastOpenLevel, int32_t mission = 0) {
        rig.startMission(mission, lastOpenLevel);
        // The level's own obstacles and landings go, so that nothing but the object placed by a
        // hit can score or stop the flight.
        rig.model.m_obstacles.clear();
        rig.model.m_landings.clear();
        rig.flyAt(3000, 300, 1, 0);
    }
    // A fresh object of the type at the hero; returns the stunt points gained.
    int32_t hitWith(int32_t type, int32_t dt = 33, int32_t width = 48, int32_t height = 40) {
        FlightModel& m = rig.model;
        GameObject o(type);
        o.m_width = width;
        o.m_height = height;
        o.m_x = m.m_player.m_x;
        o.m_y = m.m_player.m_y;
        m.m_obstacles = {o};
        // Earlier passes may have moved these indexes for another list; at 0 they fit the new list
        // of one.
        m.m_firstVisibleObstacle = m.m_firstInvisibleObstacle = 0;
        // Speed or acceleration left from earlier passes would carry him off the spot where the
        // object stands.
        m.m_player.m_velocityY = 0;
        m.m_player.m_accelerationY = 0;
        // The stunt score adds up over the run, so one hit's points are a difference.
        const int32_t before = m.m_score.m_stuntScore;
        rig.pass(dt);
        return m.m_score.m_stuntScore - before;
    }
    // Lets time pass with nothing to hit, rounded up to whole passes of 33 ms: 1023 takes 31
    // passes.
    void wait(int32_t ms) {
        rig.model.m_obstacles.clear();
        for (; ms > 0; ms -= 33) {
            // Without this the fall would build up over the passes and the hero could reach the
            // ground before the wait is over.
            rig.model.m_player.m_velocityY = 0;
            rig.pass(33);
        }
    }
    FlightRig rig;
};

TEST(Combos, UnlockedFromTheFourthLevelOrOnceItsMissionIsDone) {
    struct Case {
        int32_t lastOpenLevel;
        bool missionDone;
        int32_t secondHit;
    };
    // The second hit tells whether combos are open: 100 again when closed, 200 when open. Level 3
    // is the last closed one, and a completed mission opens it.
    for (const Case& c : {Case{0, false, 100}, Case{3, false, 100}, Case{3, true, 200},
                          Case{4, false, 200}, Case{12, false, 200}}) {
        BirdRun run(c.lastOpenLevel);
        // Set after the mission has started, so that the start cannot overwrite it.
        run.rig.model.m_missionCompleted = c.missionDone;
        EXPECT_EQ(100, run.hitWith(GameObject::TYPE_BIRD));
        EXPECT_EQ(c.secondHit, run.hitWith(GameObject::TYPE_BIRD)) << c.lastOpenLevel;
    }
}

TEST(Combos, CappedAtEight) {
    BirdRun run(5);
    // The ninth and tenth birds show that the chain stays at its cap and does not start over.
    const int32_t expected[] = {100, 200, 300, 400, 500, 600, 700, 800, 800, 800};
    for (int32_t points : expected) EXPECT_EQ(points, run.hitWith(GameObject::TYPE_BIRD));
    EXPECT_EQ(8, run.rig.model.m_score.m_comboPower);
}

TEST(Combos, ChainEndsAfterOneSecond) {
    BirdRun run(5);
    EXPECT_EQ(100, run.hitWith(GameObject::TYPE_BIRD));
    // 990 ms after the hit (its pass counted 33 of them) the chain holds.
    run.wait(957 - 33);
    EXPECT_EQ(1, run.rig.model.m_score.m_comboPower);
    EXPECT_EQ(200, run.hitWith(GameObject::TYPE_BIRD));
    run.wait(1023);
    EXPECT_EQ(0, run.rig.model.m_score.m_comboPower);
    EXPECT_EQ(100, run.hitWith(GameObject::TYPE_BIRD));
}

TEST(Combos, HighlightedForTwoFramesOnceAboveOne) {
    BirdRun run(5);
    // Passes of 40 ms instead of the usual 33 show that the highlight follows the pass length: a
    // fixed 66 would leave 26 after the second hit.
    run.hitWith(GameObject::TYPE_BIRD, 40);
    EXPECT_EQ(0, run.rig.model.m_score.m_comboDisplayTime);
    run.hitWith(GameObject::TYPE_BIRD, 40);
    // Set to 2 x 40 by the hit, then counted down by this pass's 40.
    EXPECT_EQ(40, run.rig.model.m_score.m_comboDisplayTime);
}

TEST(Combos, PlaneAtComboTwoCompletesMissionFour) {
    BirdRun run(5, 4);
    run.hitWith(GameObject::TYPE_PLANE, 33, 176, 88);
    EXPECT_FALSE(run.rig.model.m_missionCompleted);
    // A new run, because the first plane has already opened a chain in the other one.
    BirdRun chained(5, 4);
    chained.hitWith(GameObject::TYPE_BIRD);
    chained.hitWith(GameObject::TYPE_PLANE, 33, 176, 88);
    EXPECT_TRUE(chained.rig.model.m_missionCompleted);
    // The bird brings 100 at combo one, the plane 800 doubled at combo two.
    EXPECT_EQ(100 + 1600, chained.rig.model.m_score.m_stuntScore);
}

// Passes in SNAPSHOT until the photo state changes; returns the time it
// changed at and the new state.
std::pair<int32_t, int32_t> nextSnapshotChange(FlightRig& rig) {
    const int32_t state = rig.model.m_snapShot.m_snapShotState;
    for (int32_t i = 0; i < 500; ++i) {
        rig.pass(20);
        // The photo may end by leaving SNAPSHOT while its own state stays as it was, so both are
        // watched.
        if (rig.model.m_snapShot.m_snapShotState != state ||
            rig.model.nextGameState() != FlightModel::GAME_STATE_SNAPSHOT) {
            return {rig.model.m_snapShot.m_snapShotTime, rig.model.m_snapShot.m_snapShotState};
        }
    }
    // 500 passes of 20 ms, ten seconds, brought no change; the bound keeps a stuck photo from
    // looping forever.
    return {0, -1};
}

TEST(Snapshots, StillLastsLongerForCombosThenFlashAndPhoto) {
    struct Case {
        int32_t comboBefore;  // birds hit before the plane
        int32_t startTime;
    };
    // The photo clock starts below zero, and the further below, the longer the still. A plane
    // alone is combo one and starts at -300; after two birds it is combo three and starts 1000 ms
    // earlier.
    for (const Case& c : {Case{0, -300}, Case{2, -1300}}) {
        BirdRun run(5);
        for (int32_t i = 0; i < c.comboBefore; ++i) run.hitWith(GameObject::TYPE_BIRD);
        run.hitWith(GameObject::TYPE_PLANE, 33, 176, 88);
        FlightModel& m = run.rig.model;
        ASSERT_EQ(FlightModel::GAME_STATE_SNAPSHOT, m.nextGameState());
        EXPECT_EQ(c.startTime, m.m_snapShot.m_snapShotTime);
        EXPECT_EQ(FlightModel::SNAPSHOT_STATE_STILL, m.m_snapShot.m_snapShotState);
        EXPECT_EQ(0, m.m_score.m_hoveringScoreTime);
        // Frozen: the flight clock stops while the photo is taken.
        const int32_t flightTime = m.m_flightTime;
        // The first pass only puts the still on screen.
        auto flash = nextSnapshotChange(run.rig);
        EXPECT_EQ(FlightModel::SNAPSHOT_STATE_FLASH, flash.second);
        EXPECT_GE(flash.first, FlightModel::SNAPSHOT_STILL_TIME);
        // The change comes in the first pass that reaches the limit, so the clock overshoots by
        // less than one 20 ms pass.
        EXPECT_LT(flash.first, FlightModel::SNAPSHOT_STILL_TIME + 20);
        auto loading = nextSnapshotChange(run.rig);
        EXPECT_EQ(FlightModel::SNAPSHOT_STATE_PICTURE_LOADING, loading.second);
        EXPECT_GE(loading.first, FlightModel::SNAPSHOT_FLASH_TIME);
        auto show = nextSnapshotChange(run.rig);
        EXPECT_EQ(FlightModel::SNAPSHOT_STATE_PICTURE_SHOW, show.second);
        // The clock stands while the picture loads.
        EXPECT_EQ(loading.first, show.first);
        auto resume = nextSnapshotChange(run.rig);
        EXPECT_EQ(FlightModel::GAME_STATE_FLIGHT, m.nextGameState());
        EXPECT_GE(resume.first, FlightModel::SNAPSHOT_PICTURE_TIME);
        EXPECT_EQ(flightTime, m.m_flightTime);
        EXPECT_TRUE(m.m_portfolioStuntsCollected[FlightModel::SNAPSHOT_TYPE_PLANE]);
        EXPECT_TRUE(m.m_highscoreStuntsCollected[FlightModel::SNAPSHOT_TYPE_PLANE]);
        EXPECT_FALSE(m.m_portfolioStuntsCollected[FlightModel::SNAPSHOT_TYPE_BALLOON]);
    }
}

TEST(Snapshots, StuntsOnTheHighScoreLevelAreNotMarked) {
    BirdRun run(12, 12);
    run.hitWith(GameObject::TYPE_PLANE, 33, 176, 88);
    // The photo is still taken here, so the unmarked stunts below are not due to a missed plane.
    EXPECT_EQ(FlightModel::GAME_STATE_SNAPSHOT, run.rig.model.nextGameState());
    for (bool marked : run.rig.model.m_portfolioStuntsCollected) EXPECT_FALSE(marked);
    for (bool marked : run.rig.model.m_highscoreStuntsCollected) EXPECT_FALSE(marked);
}

}  // namespace
