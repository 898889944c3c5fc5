/*
 * Pins the whole-number arithmetic of the flight to exact results, from the sine table and the
 * random numbers up to shots, landings and scrolling. Positions, speeds and angles are integers
 * with truncating shifts and divisions, so a different order of operations shows up as a wrong
 * value here. The first tests call the small classes alone. The later ones drive a whole model
 * through a rig, where a mission has to be started before the hero or the cannon is set up and a
 * pass makes the change take effect.
 */
#include <gtest/gtest.h>

#include "game/flight/FlightModel.h"
#include "game/flight/GameObject.h"
#include "game/flight/RandomGenerator.h"
#include "game/flight/SineTable.h"
#include "tests/game/flight/FlightRig.h"

namespace {

using game::FlightModel;
using game::GameObject;
using game::SineTable;

TEST(SineTable, EntriesOfTheRotation) {
    const auto& t = SineTable::table();
    EXPECT_EQ(0, t[0]);
    EXPECT_EQ(100, t[1]);
    EXPECT_EQ(200, t[2]);
    // The entries stay a little below the true sine: 65536 x sin 45 degrees is 46341. A table
    // filled from the library's sine would change the flights.
    EXPECT_EQ(45999, t[512]);
    EXPECT_EQ(65531, t[1023]);
}

TEST(SineTable, QuadrantsMirrorTheQuarterWave) {
    struct Case {
        int32_t angle, sin;
    };
    // 4096 units make a full turn, so -1024 wraps to 3072 and 4608 to 512. The second quarter
    // counts back from entry 1023, which is why 1536 gives 45928, one entry short of the 45999 at
    // 512.
    for (const Case& c :
         {Case{0, 0}, Case{512, 45999}, Case{1024, 65531}, Case{1536, 45928}, Case{2048, 0},
          Case{2560, -45999}, Case{3072, -65531}, Case{-1024, -65531}, Case{4096 + 512, 45999}}) {
        EXPECT_EQ(c.sin, SineTable::sin(c.angle)) << c.angle;
    }
    EXPECT_EQ(65531, SineTable::cos(0));
    EXPECT_EQ(SineTable::sin(1024 + 300), SineTable::cos(300));
}

TEST(RandomGenerator, FirstValuesFromKnownSeeds) {
    game::RandomGenerator r;
    r.setSeed(14293);
    // Each call goes on from the state the last one left, so both the values and their order are
    // fixed by the seed.
    for (int32_t expected : {57, 87, 87, 60, 39}) EXPECT_EQ(expected, r.random(100));
    r.setSeed(1);
    EXPECT_EQ(24250, r.random(65536));
    EXPECT_EQ(16111, r.random(65536));
    // The top of the range needs the product taken unsigned.
    r.setSeed(-1);
    for (int32_t i = 0; i < 1000; ++i) {
        const int32_t v = r.random(65536);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 65536);
        // A range of one leaves 0 as the only result.
        ASSERT_EQ(0, r.random(1));
    }
}

TEST(GameObject, SpeedCapsAndTheirAccelerations) {
    struct Case {
        int32_t ax, ay, vx, vy, expectVx, expectVy, expectAx, expectAy;
    };
    for (const Case& c : {
             // Speed grows by acceleration times the 10 ms: 2290000 + 1000000 passes the cap, so
             // it is held at 2300000 and the acceleration is cleared.
             Case{100000, 0, 2290000, 0, 2300000, 0, 0, 0},
             Case{0, 100000, 0, 2490000, 1, 2500000, 0, 0},
             Case{0, -100000, 0, -2490000, 1, -2500000, 0, 0},
             // Nothing holds vx from below.
             Case{-100000, 0, -5000000, 0, -6000000, 0, -100000, 0},
             Case{10, -10, 1000, 1000, 1100, 900, 10, -10},
         }) {
        GameObject o(GameObject::TYPE_BIRD);
        o.m_accelerationX = c.ax;
        o.m_accelerationY = c.ay;
        o.m_velocityX = c.vx;
        o.m_velocityY = c.vy;
        o.update(10, 0);
        // An expected vx of 1 means that the case does not check it.
        if (c.expectVx != 1) {
            EXPECT_EQ(c.expectVx, o.m_velocityX);
        }
        EXPECT_EQ(c.expectVy, o.m_velocityY);
        EXPECT_EQ(c.expectAx, o.m_accelerationX);
        EXPECT_EQ(c.expectAy, o.m_accelerationY);
        EXPECT_EQ(10, o.m_animationCounter);
    }
}

TEST(GameObject, MovesByVelocityTimesTimeAndBarrelsBounce) {
    GameObject o(GameObject::TYPE_BARREL);
    // A speed of 32768 is one position unit per ms, so 10 ms move x by 10 and y by -20, from 30 to
    // 10.
    o.m_velocityX = 32768;
    o.m_velocityY = -65536;
    o.m_y = 30;
    o.update(10, 0);
    EXPECT_EQ(10, o.m_x);
    EXPECT_EQ(10, o.m_y);
    o.update(10, 0);
    EXPECT_EQ(0, o.m_y);
    // The second step would end at -10. The barrel is held at 0 and goes up again with half of its
    // 65536.
    EXPECT_EQ(32768, o.m_velocityY);

    GameObject back(GameObject::TYPE_BACK_BUILDING);
    back.update(10, 3072);
    // A back building follows the second argument, the camera's movement, and not a speed of its
    // own: 3072 x 57 / 256 = 684.
    EXPECT_EQ(3072 * 57 >> 8, back.m_x);
}

TEST(GameObject, WorldAndScreenUnits) {
    GameObject o;
    o.setPosition(57, 114);
    // A world unit is 512 position units and a screen pixel 114, so 57 x 512 / 114 = 256.
    EXPECT_EQ(256, o.getScreenX());
    EXPECT_EQ(512, o.getScreenY());
    o.setScreenPosition(213, 28);
    EXPECT_EQ(213 * 114, o.m_x);
    EXPECT_EQ(213, o.getScreenX());
    EXPECT_EQ(28, o.getScreenY());
    // Far positions do not wrap on the way to the screen.
    o.setPosition(20000, 0);
    // 20000 x 512 / 114 is 89824.6, cut to 89824. Scaled by 256 / 57 with the product taken first,
    // the middle value 2621440000 would not fit in 32 bits.
    EXPECT_EQ(89824, o.getScreenX());
}

TEST(FlightModel, RectangleCollisionIsStrict) {
    struct Case {
        int32_t x1, y1;
        bool hit;
    };
    // Against a 10 x 10 box at (20, 20), with a 5 x 5 box.
    for (const Case& c : {Case{16, 20, true}, Case{15, 20, false}, Case{29, 29, true},
                          Case{30, 20, false}, Case{20, 15, false}, Case{20, 30, false}}) {
        EXPECT_EQ(c.hit, FlightModel::rectangleCollision(c.x1, c.y1, 5, 5, 20, 20, 10, 10))
            << c.x1 << "," << c.y1;
    }
}

// The launch point and the point 256 ms before it pin the shot's velocity
// before any update caps it.
TEST(FlightModel, ShotAtTheEndsOfTheSweep) {
    struct Case {
        int32_t angle, direction;
        int32_t muzzleX, muzzleY;
        int32_t point0X, point0Y, point1X, point1Y;
        int32_t vxAfterFirstUpdate, vyAfterFirstUpdate, nextState;
    };
    for (const Case& c : {
             // 2398168 x 256 ms >> 15 = 18735 back from 24282; the flat shot
             // leaves the muzzle below the contact altitude and lands at once.
             Case{1024, -20, 213, 28, 10, 5, 47, 6, 2300000, 0, FlightModel::GAME_STATE_LANDING},
             Case{64512, 20, 70, 171, 14, 1, 15, 38, 54638, 2398315,
                  FlightModel::GAME_STATE_FLIGHT},
         }) {
        flighttest::FlightRig rig;
        rig.startMission(0, 0);
        ASSERT_EQ(FlightModel::GAME_STATE_SHOOT_ANGLE, rig.model.gameState());
        // The step points out of the sweep, down from 1024 or up from 64512, so a single pass has
        // to meet the limit.
        rig.model.m_startAngle = c.angle;
        rig.model.m_startAngleDirection = c.direction;
        rig.pass(33);
        // Held at the end of the sweep and turned round.
        EXPECT_EQ(c.angle, rig.model.m_startAngle);
        EXPECT_EQ(-c.direction, rig.model.m_startAngleDirection);
        EXPECT_EQ(c.muzzleX, rig.model.m_player.getScreenX());
        EXPECT_EQ(c.muzzleY, rig.model.m_player.getScreenY());
        // With no step the cannon stands still, and the shot in the next pass leaves at exactly
        // the angle of the case.
        rig.model.m_startAngleDirection = 0;
        rig.pressAction();
        rig.pass(33);
        EXPECT_EQ(c.nextState, rig.model.nextGameState());
        EXPECT_EQ(c.angle, rig.model.m_recording.m_replayStartAngle);
        // Recorded points are whole world units: 24282 - 18735 = 5547 position units are 10 for
        // the earlier point, and the muzzle's 24282 are 47.
        EXPECT_EQ(c.point0X, rig.model.m_recording.pointX(0));
        EXPECT_EQ(c.point0Y, rig.model.m_recording.pointY(0));
        EXPECT_EQ(c.point1X, rig.model.m_recording.pointX(1));
        EXPECT_EQ(c.point1Y, rig.model.m_recording.pointY(1));
        // The steepness decides which cap shows: the flat shot's 2398168 is cut to 2300000, while
        // the steep one stays below the vertical cap.
        EXPECT_EQ(c.vxAfterFirstUpdate, rig.model.m_player.m_velocityX);
        EXPECT_EQ(c.vyAfterFirstUpdate, rig.model.m_player.m_velocityY);
    }
}

TEST(FlightModel, GroundContactStandsTheHeroAtTenAndSlidesHimToAStop) {
    flighttest::FlightRig rig;
    rig.startMission(0, 0);
    rig.model.m_obstacles.clear();
    rig.model.m_landings.clear();
    rig.flyAt(3000, 40, 400000, -100000);
    // Replaces the height given to flyAt with exactly ten world units, so that the next downward
    // step touches the ground.
    rig.model.m_player.m_y = 10 << 9;
    rig.pass(33);
    EXPECT_EQ(FlightModel::GAME_STATE_LANDING, rig.model.nextGameState());
    EXPECT_EQ(FlightModel::PLAYER_STATE_CRASHED, rig.model.m_player.m_state);
    EXPECT_EQ(10, rig.model.m_player.getY());
    EXPECT_EQ(0, rig.model.m_player.m_velocityY);
    EXPECT_EQ(FlightModel::GROUND_FRICTION, rig.model.m_player.m_accelerationX);
    EXPECT_EQ(0, rig.model.m_score.m_landingScore);
    // 400000 at 857 per ms takes 467 ms to stop.
    for (int32_t i = 0; i < 15; ++i) rig.pass(33);
    EXPECT_EQ(0, rig.model.m_player.m_velocityX);
    EXPECT_EQ(0, rig.model.m_player.m_accelerationX);
    EXPECT_EQ(10, rig.model.m_player.getY());
}

// The back buildings scroll by six sevenths of what the camera moved, so
// nothing moves them while the camera stands at the left end of the level.
TEST(FlightModel, BackBuildingsMoveOnlyWithTheCamera) {
    flighttest::FlightRig rig;
    // Block 0's first back building stands at the right edge of the first screen.
    rig.startMission(12, 0);
    FlightModel& m = rig.model;
    // A reference into the model's list, valid only while the list is not rebuilt; this test
    // therefore leaves the landings alone.
    const GameObject& building = m.m_landings[0];
    ASSERT_EQ(GameObject::TYPE_BACK_BUILDING, building.m_type);
    const int32_t placed = building.m_x;
    EXPECT_EQ(200 << GameObject::COORDINATE_SHIFT, placed);
    for (int32_t p = 0; p < 20; ++p) {
        rig.pass(33);
        ASSERT_EQ(FlightModel::GAME_STATE_SHOOT_ANGLE, m.gameState());
        // The building has to be among the visible landings, or its standing still would prove
        // nothing.
        ASSERT_LT(0, m.m_firstInvisibleLanding);
        EXPECT_EQ(0, m.m_screenX);
        EXPECT_EQ(placed, building.m_x) << "aiming, pass " << p;
    }
    m.m_startAngle = 16384;
    m.m_startAngleDirection = 0;
    rig.pressAction();
    int32_t cameraMoved = 0;
    for (int32_t p = 0; p < 60 && m.nextGameState() != FlightModel::GAME_STATE_LANDING; ++p) {
        const int32_t camera = m.m_screenX;
        rig.pass(33);
        cameraMoved += m.m_screenX - camera;
        if (m.m_screenX == 0) {
            EXPECT_EQ(placed, building.m_x) << "flying, pass " << p;
        }
    }
    // Enough travel for the ratio to show clearly above the tolerance of two pixels.
    ASSERT_GT(cameraMoved, 300);
    // Position units back to screen pixels, to compare with the camera.
    const int32_t buildingMoved = (building.m_x - placed) * 256 / 57 >> 9;
    EXPECT_NEAR(cameraMoved * 6 / 7, buildingMoved, 2);
}

TEST(FlightModel, FlappingLiftsOnlyAboveTheLiftSpeed) {
    struct Case {
        int32_t vx, vy;
        bool lift;
    };
    // The last case is by far the fastest overall but mostly vertical, so the size of the velocity
    // alone does not give lift.
    for (const Case& c :
         {Case{900000, 0, true}, Case{700000, 0, false}, Case{450000, 2400000, false}}) {
        flighttest::FlightRig rig;
        rig.startMission(0, 3);
        rig.model.m_obstacles.clear();
        rig.model.m_landings.clear();
        rig.flyAt(3000, 400, c.vx, c.vy);
        rig.model.m_player.m_state = FlightModel::PLAYER_STATE_GLIDING;
        rig.model.m_keys.m_glide = true;
        rig.model.m_skipTime = 0;
        rig.pass(10);
        // A lift turns the path up by the first table angle over the next 100 ms.
        if (c.lift) {
            // 715 and 4035 over 4096 are the sine and cosine of about ten degrees. For 900000
            // level flight the new vy is 157104, which adds 1571 per ms to gravity. The product is
            // taken in 64 bits because 4035 x vy overflows 32 bits from about 532000.
            const int32_t turnedY = static_cast<int32_t>((715LL * c.vx + 4035LL * c.vy) >> 12);
            EXPECT_EQ(FlightModel::GRAVITY + (turnedY - c.vy) / 100,
                      rig.model.m_player.m_accelerationY);
            EXPECT_EQ(FlightModel::PLAYER_STATE_GLIDING, rig.model.m_player.m_state);
        } else {
            // A failed flap leaves plain gravity, and the glide key is dropped as well, so holding
            // it on does not keep him gliding.
            EXPECT_EQ(FlightModel::GRAVITY, rig.model.m_player.m_accelerationY);
            EXPECT_EQ(FlightModel::PLAYER_STATE_FALLING, rig.model.m_player.m_state);
            EXPECT_FALSE(rig.model.m_keys.m_glide);
        }
    }
}

}  // namespace
