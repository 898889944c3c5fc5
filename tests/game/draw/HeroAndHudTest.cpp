#include <gtest/gtest.h>

#include "game/draw/HeroPainter.h"
#include "game/draw/Hud.h"
#include "game/flight/FlightModel.h"
#include "tests/game/draw/DrawRig.h"

namespace {

using game::FlightModel;
using game::GameObject;
using game::HeroPainter;

TEST(HeroPoses, ClimbRatioPicksThePose) {
    const struct {
        int32_t vx, vy, pose;
    } cases[] = {
        {1, 1000000, 0},   // straight up
        {0, 1000000, 0},   // vx is raised to 1 first
        {999, 2011, 0},    // ratio 201
        {999, 2001, 1},    // ratio 200
        {999, 611, 1},     // ratio 61
        {999, 601, 2},     // ratio 60
        {999, 311, 2},     // ratio 31
        {999, 301, 3},     // ratio 30
        {999, -91, 3},     // ratio -9
        {999, -101, 4},    // ratio -10
        {999, -591, 4},    // ratio -59
        {999, -601, 5},    // ratio -60
        {999, -1991, 5},   // ratio -199
        {999, -2003, 6},   // ratio -200
        {1, -1000000, 6},  // straight down
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeroPainter::poseOf(c.vx, c.vy), c.pose) << c.vx << ", " << c.vy;
    }
}

TEST(HeroPoses, StateAndFlapPickThePicture) {
    const struct {
        int32_t state, counter, vy, picture;
    } cases[] = {
        {FlightModel::PLAYER_STATE_FALLING, 0, 0, 34 + 3},
        {FlightModel::PLAYER_STATE_GLIDING, 199, 0, 27 + 3},  // even 200 ms: wings open
        {FlightModel::PLAYER_STATE_GLIDING, 200, 0, 34 + 3},  // odd: falling pose
        {FlightModel::PLAYER_STATE_GLIDING, 400, -100000000, 27 + 6},
        {FlightModel::PLAYER_STATE_WAIT_FOR_LAUNCH, 0, 0, 41},
        {FlightModel::PLAYER_STATE_CRASHED, 0, 0, 42},
        {FlightModel::PLAYER_STATE_SIT_CRASHED, 0, 0, 43},
        {FlightModel::PLAYER_STATE_LEG_CRASHED, 0, 0, 43},
        {FlightModel::PLAYER_STATE_ASS_CRASHED, 100, 0, 34 + 4},  // bouncing on the cow
        {FlightModel::PLAYER_STATE_ASS_CRASHED, 300, 0, 27 + 4},
        {FlightModel::PLAYER_STATE_ASS_CRASHED, 8100, 0, 43},  // kicked off
    };
    for (const auto& c : cases) {
        GameObject hero(GameObject::TYPE_PLAYER);
        hero.m_state = c.state;
        hero.m_animationCounter = c.counter;
        hero.m_velocityX = 1000000;
        hero.m_velocityY = c.vy;
        EXPECT_EQ(HeroPainter::pictureOf(hero), c.picture) << c.state << " at " << c.counter;
    }
}

// The ball shows only while the target lies more than 25 and less than 499
// units ahead.
TEST(TargetBall, ShowsOnlyInItsDistanceWindow) {
    drawtest::DrawRig rig;
    rig.flight.startMission(0, 0);
    FlightModel& m = rig.flight.model;
    ASSERT_GT(m.m_naviCount, 0);
    const auto& list =
        m.m_naviObstacleType[size_t(m.m_currentNavi)] == FlightModel::NAVI_LIST_OBSTACLES
            ? m.m_obstacles
            : m.m_landings;
    const GameObject& target = list[size_t(m.m_naviObstacleIndex[size_t(m.m_currentNavi)])];
    game::NumberPainter numbers(rig.frame.pictures());
    game::Hud hud(rig.frame.pictures(), numbers);
    const struct {
        int32_t ahead;
        bool shown;
    } cases[] = {{25, false}, {26, true}, {300, true}, {498, true}, {499, false}, {900, false}};
    for (const auto& c : cases) {
        m.m_player.setPosition(target.getX() - c.ahead, m.m_player.getY());
        m.m_screenX = std::max(0, m.m_player.getScreenX() - 400);
        rig.graphics.setColor(0);
        rig.graphics.fillRect(0, 0, 800, 600);
        hud.drawHud(rig.graphics, m, rig.frame.cameraOf(m));
        int32_t red = 0;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 300; x < 800; ++x) red += rig.canvas->pixel(x, y) == 0xFFFF0000u;
        }
        EXPECT_EQ(red > 0, c.shown) << c.ahead;
    }
}

// Without any picture a frame still draws its shapes and never divides by a
// picture's width.
TEST(MissingPictures, FrameDrawsWithoutThem) {
    drawtest::DrawRig rig;
    rig.busyBlockThree();
    game::MenuBackground background(800, 600);
    game::FlightFrame bare(nullptr, background);
    rig.graphics.setColor(0x123456);
    rig.graphics.fillRect(0, 0, 800, 600);
    bare.doDraw(rig.graphics, rig.flight.model);
    // The sky bands still fill the top of the screen; nothing else is there.
    EXPECT_NE(rig.canvas->pixel(400, 0), 0xFF123456u);
    rig.flight.model.enterState(FlightModel::GAME_STATE_SNAPSHOT);
    rig.flight.model.m_snapShot.m_snapShotState = FlightModel::SNAPSHOT_STATE_PICTURE_SHOW;
    bare.doDraw(rig.graphics, rig.flight.model);
    // The photo's white frame is drawn even without the strip.
    EXPECT_EQ(rig.canvas->pixel(400 - 76 - 2, 4 * 600 / 5 - 168), 0xFFFFFFFFu);
}

}  // namespace
