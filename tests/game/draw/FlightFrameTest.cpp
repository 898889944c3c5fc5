/*
 * Paints flights at chosen moments and checks the pixels. The parameterised test plays a script on
 * a fresh rig and compares its frame with a stored baseline; the others set the model's state by
 * hand and look at particular pixels, or compare a flight that is drawn with one that is not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flight/FlightModel.h"
#include "tests/game/draw/DrawRig.h"
#include "tests/support/GoldenImage.h"

namespace {

using drawtest::DrawRig;
using game::FlightModel;

struct Moment {
    std::string name;
    std::function<void(DrawRig&)> script;
    int32_t state;
};

// GoogleTest finds this by argument lookup and uses it to print a failing parameter by name.
void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

class FlightMoments : public testing::TestWithParam<Moment> {};

TEST_P(FlightMoments, MatchTheirBaselines) {
    DrawRig rig;
    GetParam().script(rig);
    // The state is asserted before the picture, so a script that ends in another state fails here
    // and not as a puzzling image difference.
    ASSERT_EQ(rig.flight.model.gameState(), GetParam().state);
    EXPECT_TRUE(testsupport::matchesGolden(rig.drawFrame(), "draw-" + GetParam().name));
}

// Mission 10 ends on the ground after about 150 passes of taps.
void landOnTheGround(DrawRig& rig) {
    // Taps at passes 2, 62 and 122 of the 165, which run on a little past touchdown so that the
    // landing state is reached.
    rig.fireAndFly(10, 20, 0);
    rig.tapAlong(165);
}

const Moment kMoments[] = {
    {"cannon-aiming",
     [](DrawRig& rig) {
         rig.flight.startMission(0, 0);
         rig.frame.setExtendedSky(rig.flight.model);
         for (int32_t p = 0; p < 25; ++p) rig.flight.pass(33);
     },
     FlightModel::GAME_STATE_SHOOT_ANGLE},
    {"early-flight", [](DrawRig& rig) { rig.fireAndFly(4, 25, 12); },
     FlightModel::GAME_STATE_FLIGHT},
    {"busy-block-three", [](DrawRig& rig) { rig.busyBlockThree(); },
     FlightModel::GAME_STATE_FLIGHT},
    {"landing", landOnTheGround, FlightModel::GAME_STATE_LANDING},
    {"snapshot-photo",
     [](DrawRig& rig) {
         rig.busyBlockThree();
         FlightModel& m = rig.flight.model;
         // No pass runs after the script, so the fields set here are just what the frame draws.
         // The hovering score left by busyBlockThree is switched off by its zero time, while the
         // combo display gets 500.
         m.setState(FlightModel::GAME_STATE_SNAPSHOT);
         m.m_snapShot.m_snapShotState = FlightModel::SNAPSHOT_STATE_PICTURE_SHOW;
         m.m_snapShot.m_currentSnapShot = FlightModel::SNAPSHOT_TYPE_OILWELL;
         m.m_snapShot.m_snapShotPoints = 700;
         m.m_score.m_comboDisplayTime = 500;
         m.m_score.m_hoveringScoreTime = 0;
     },
     FlightModel::GAME_STATE_SNAPSHOT},
    {"replay-frame",
     [](DrawRig& rig) {
         rig.fireAndFly(4, 25, 12);
         // Set only after the flight has been played, so the keys and passes above run as a live
         // flight and just the drawing sees a replay.
         rig.flight.model.m_replay = true;
         rig.flight.model.m_replayTime = 0;
     },
     FlightModel::GAME_STATE_FLIGHT},
};

INSTANTIATE_TEST_SUITE_P(Frames, FlightMoments, testing::ValuesIn(kMoments),
                         [](const auto& paramInfo) {
                             std::string name = paramInfo.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so early-flight runs as early_flight. The baseline keeps the
                             // hyphens: draw-early-flight.
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

// What a frame shows comes from the state alone: drawing it again changes
// nothing the flight reads, and the flight after a drawn frame goes on as
// one that was never drawn.
TEST(FlightFrame, DrawingChangesNothingTheFlightReads) {
    DrawRig drawn, undrawn;
    drawn.busyBlockThree();
    undrawn.busyBlockThree();
    // Both rigs play the same script and then the same 120 passes, nearly four seconds of flight,
    // so drawing is the one difference between them.
    for (int32_t p = 0; p < 120; ++p) {
        drawn.drawFrame();
        drawn.flight.pass(33);
        undrawn.flight.pass(33);
    }
    const FlightModel& a = drawn.flight.model;
    const FlightModel& b = undrawn.flight.model;
    EXPECT_EQ(a.m_player.m_x, b.m_player.m_x);
    EXPECT_EQ(a.m_player.m_y, b.m_player.m_y);
    EXPECT_EQ(a.m_score.m_totalScore, b.m_score.m_totalScore);
    EXPECT_EQ(a.gameState(), b.gameState());
    EXPECT_EQ(a.m_playerOilTime, b.m_playerOilTime);
    EXPECT_EQ(a.m_puffTime, b.m_puffTime);
}

// The replay's mark shows while bit 10 of the replay clock is clear.
TEST(FlightFrame, ReplayMarkBlinksWithTheReplayClock) {
    DrawRig rig;
    rig.fireAndFly(4, 25, 12);
    rig.flight.model.m_replay = true;
    auto markArea = [&](int32_t replayTime) {
        rig.flight.model.m_replayTime = replayTime;
        const auto& image = rig.drawFrame();
        std::vector<uint32_t> pixels;
        // Samples 80 x 54 pixels at the left edge. No pass runs between samples, so the replay
        // clock is the only thing that changes from one to the next.
        for (int32_t y = 106; y < 160; ++y) {
            for (int32_t x = 0; x < 80; ++x) pixels.push_back(image.pixel(x, y));
        }
        return pixels;
    };
    const auto shown = markArea(0);
    EXPECT_NE(shown, markArea(1024));
    // 3071 is 2048 + 1023, which leaves bit 10 clear, so the mark is back; one millisecond later,
    // 3072 sets the bit and hides it again.
    EXPECT_EQ(shown, markArea(2048 + 1023));
    EXPECT_NE(shown, markArea(3072));
}

// The flash of a photo is a white screen and nothing else.
TEST(FlightFrame, FlashIsAWhiteScreen) {
    DrawRig rig;
    rig.busyBlockThree();
    rig.flight.model.enterState(FlightModel::GAME_STATE_SNAPSHOT);
    rig.flight.model.m_snapShot.m_snapShotState = FlightModel::SNAPSHOT_STATE_FLASH;
    const auto& image = rig.drawFrame();
    int64_t white = 0;
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x) white += image.pixel(x, y) == 0xFFFFFFFFu;
    }
    EXPECT_EQ(white, 800 * 600);
}

// The loading bar: a white outline of (W - 43) x 15 at (21, H - 36) and a
// yellow fill of (W - 44) x loaded / expected by 14 inside it.
TEST(FlightFrame, LoadingBarShowsTheShareLoaded) {
    DrawRig rig;
    rig.flight.model.enterState(FlightModel::GAME_STATE_LOADING);
    rig.frame.setLoadingProgress(1, 4);
    rig.menuBackground.updateMenuBackGround(33, 33, false);
    const auto& image = rig.drawFrame();
    // One of four loaded fills 756 / 4 = 189 columns, x 22 to 210, so fillEnd is 211, the first
    // column without yellow.
    const int32_t fillEnd = 22 + (800 - 44) / 4;
    const struct {
        int32_t x, y;
        uint32_t colour;
    } pixels[] = {
        {21, 564, 0xFFFFFFFFu},
        {778, 579, 0xFFFFFFFFu},  // outline corners
        {22, 565, 0xFFFFFF00u},
        {fillEnd - 1, 578, 0xFFFFFF00u},  // fill corners
    };
    for (const auto& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    // Just outside the fill on two sides: the column after its right edge, and row 579, which
    // belongs to the outline because the 14 yellow rows end at 578.
    EXPECT_NE(image.pixel(fillEnd, 570), 0xFFFFFF00u);
    EXPECT_NE(image.pixel(22, 579), 0xFFFFFF00u);
}

}  // namespace
