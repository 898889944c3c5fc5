/*
 * Flies whole missions from prepared scripts and compares the outcome with fixed scores, then
 * flies one script twice to show that a flight depends on nothing but its inputs. FlightRig drives
 * the model pass by pass, and the results are read from the model and the host once fly returns.
 * Any change to the physics, the level or the order of random draws can move these numbers.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "game/flight/FlightModel.h"
#include "tests/game/flight/FlightRig.h"

namespace {

using flighttest::FlightRig;
using flighttest::FlightScript;
using game::FlightModel;

// The scripted flights from the cannon to the analysis. The clock, and so
// every level start's seed, is the rig's.
TEST(MissionScripts, EveryMissionFromTheShotToTheAnalysis) {
    struct Case {
        int32_t mission;
        bool accomplished;
        int32_t distance, stunt, landing;
    };
    const Case cases[] = {
        {0, true, 863, 500, 300},    {1, true, 889, 900, 100},    {2, true, 1231, 600, 700},
        {3, true, 2567, 2700, 0},    {4, true, 1039, 3000, 700},  {5, true, 2440, 2300, 500},
        {6, true, 2472, 8200, 0},    {7, true, 2363, 8200, 600},  {8, true, 489, 0, 700},
        {9, true, 1120, 2600, 1050}, {10, true, 2137, 1300, 800}, {11, true, 1240, 400, 900},
        {12, false, 639, 100, 0},
    };
    // Makes the lookup by mission number below stay in range; the check after it confirms that
    // scripts are stored in mission order.
    ASSERT_EQ(std::size(cases), flighttest::missionScripts().size());
    for (const Case& c : cases) {
        const FlightScript& script = flighttest::missionScripts()[c.mission];
        ASSERT_EQ(c.mission, script.mission);
        SCOPED_TRACE(testing::Message() << "mission " << c.mission);
        FlightRig rig;
        rig.fly(script);
        const FlightModel& m = rig.model;
        EXPECT_EQ(1, rig.host.finished);
        EXPECT_EQ(FlightModel::GAME_STATE_ANALYSIS, m.nextGameState());
        EXPECT_EQ(c.accomplished, m.m_missionCompleted);
        EXPECT_EQ(c.distance, m.m_score.m_flightDistance);
        EXPECT_EQ(c.stunt, m.m_score.m_stuntScore);
        EXPECT_EQ(c.landing, m.m_score.m_landingScore);
        // The total is the plain sum of the three parts, 1120 + 2600 + 1050 = 4770 for mission 9.
        EXPECT_EQ(c.distance + c.stunt + c.landing, m.m_score.m_totalScore);
    }
}

TEST(MissionScripts, TheSameKeysTimesAndSeedFlyTheSameFlight) {
    const FlightScript script{9, 9, 0, 0, 5, 60};
    FlightRig first;
    FlightRig second;
    const int32_t passes = first.fly(script);
    EXPECT_EQ(passes, second.fly(script));
    EXPECT_EQ(first.model.m_score.m_totalScore, second.model.m_score.m_totalScore);
    EXPECT_EQ(first.model.m_player.m_x, second.model.m_player.m_x);
    // Equal totals could hide different paths, so the recorded events and points are compared too.
    EXPECT_EQ(first.model.m_recording.m_replayEvents, second.model.m_recording.m_replayEvents);
    EXPECT_EQ(first.model.m_recording.m_replayPointsX, second.model.m_recording.m_replayPointsX);
}

}  // namespace
