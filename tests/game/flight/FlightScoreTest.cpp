/*
 * Checks the score keeping without a flight: a stunt first chains the combo and then adds its
 * points times the combo's power, and time passed without a stunt drops that power to zero.
 */
#include <gtest/gtest.h>

#include "game/flight/FlightScore.h"

namespace {

using game::FlightScore;

TEST(FlightScore, CombosRiseToTheCapOnlyOnceOpenAndMultiplyThePoints) {
    struct Case {
        const char* what;
        bool open;
        int32_t stunts;
        int32_t power, stuntScore;
    };
    const Case cases[] = {
        {"closed: every stunt counts once", false, 4, 1, 400},
        {"open: the second stunt counts twice", true, 2, 2, 300},
        {"open: the combo stops at its cap", true, 10, FlightScore::MAX_COMBO,
         100 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 8 + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlightScore s;
        for (int32_t n = 0; n < c.stunts; ++n) {
            // The chain comes first because the points use the power it sets: two stunts of 100
            // give 100 + 200 = 300.
            s.chainCombo(c.open, 33);
            s.addStunt(100);
        }
        EXPECT_EQ(c.power, s.m_comboPower);
        EXPECT_EQ(c.stuntScore, s.m_stuntScore);
        // The highlight lasts two passes, 2 x 33, and stays off at power one.
        EXPECT_EQ(c.power > 1 ? 66 : 0, s.m_comboDisplayTime);
    }
}

TEST(FlightScore, TheComboRunsOutWithoutAStuntInTime) {
    FlightScore s;
    s.chainCombo(true, 20);
    s.chainCombo(true, 20);
    s.updateCombo(FlightScore::COMBO_TIME - 1);
    EXPECT_EQ(2, s.m_comboPower);
    EXPECT_EQ(0, s.m_comboDisplayTime);
    s.updateCombo(1);
    EXPECT_EQ(0, s.m_comboPower);
    // Landings are multiplied by the power too, so without a chain 500 points become 0.
    s.addLanding(500);
    EXPECT_EQ(0, s.m_landingScore);
}

TEST(FlightScore, TheTotalAddsDistanceStuntsAndLandings) {
    FlightScore s;
    s.m_flightDistance = 1234;
    // Even with combos closed this raises the power to one, without which the stunt and the
    // landing would add nothing.
    s.chainCombo(false, 33);
    s.addStunt(700);
    s.addLanding(250);
    s.updateTotal();
    EXPECT_EQ(1234 + 700 + 250, s.m_totalScore);
    s.clearScores();
    EXPECT_EQ(0, s.m_flightDistance + s.m_stuntScore + s.m_landingScore + s.m_totalScore);
}

}  // namespace
