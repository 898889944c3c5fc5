/*
 * Drives the flight model through FlightRig, one pass of a given number of milliseconds at a time,
 * and checks how timing, keys, the cheat, help boxes and landings behave. Tests set a situation by
 * writing model fields directly, run passes, then compare gameState, the current state, with
 * nextGameState, the one queued to follow. A key press is handled in the next pass, and the state
 * it queues becomes current one pass later, which is why many tests run two passes after a press.
 * DataStorage is static, so its values are set before the model reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flight/FlightIds.h"
#include "game/flight/FlightModel.h"
#include "tests/game/flight/FlightRig.h"
#include "toolkit/DataStorage.h"

namespace {

using flighttest::FlightRig;
using game::FlightIds;
using game::FlightModel;

// A shot is recognised by its sound in the rig's log, so a press that fired twice would show up as
// two entries.
int32_t shots(const FlightRig& rig) {
    return static_cast<int32_t>(std::count(rig.sound.log.begin(), rig.sound.log.end(), "fx 114"));
}

// In free flight over an empty level, far above the ground.
void emptySky(FlightRig& rig) {
    rig.startMission(5, 5);
    rig.model.m_obstacles.clear();
    rig.model.m_landings.clear();
    rig.flyAt(3000, 5000, 1000000, 0);
}

// Time is saved up until there is enough for a step, and then spent whole: 4 + 4 = 8 ms leaves the
// flight time alone, and 3 more moves it by all 11.
TEST(Timing, ShortPassesAddUpToOneStep) {
    FlightRig rig;
    emptySky(rig);
    const int32_t start = rig.model.m_flightTime;
    rig.pass(4);
    rig.pass(4);
    EXPECT_EQ(start, rig.model.m_flightTime);
    rig.pass(3);
    EXPECT_EQ(start + 11, rig.model.m_flightTime);
}

// A pass adds its time to m_skipTime and takes off 100 for each fixed step while the value is
// positive. From 0, 250 ms goes 250, 150, 50, -50, which is three steps; from -50, 40 ms reaches
// only -10 and owes none; from -10 it reaches 30, takes one step and ends at -70.
TEST(Timing, FixedStepsOwedByALongPass) {
    struct Case {
        int32_t skipBefore, dt, steps, skipAfter;
    };
    for (const Case& c : {Case{0, 250, 3, -50}, Case{-50, 40, 0, -10}, Case{-10, 40, 1, -70}}) {
        FlightRig rig;
        emptySky(rig);
        rig.model.m_skipTime = c.skipBefore;
        // Every fixed step in flight sets gravity afresh.
        rig.model.m_player.m_accelerationY = 0;
        rig.pass(c.dt);
        EXPECT_EQ(c.skipAfter, rig.model.m_skipTime);
        // Gravity tells whether any step ran, not how many; the number of steps shows in the
        // remainder checked above.
        EXPECT_EQ(c.steps > 0 ? FlightModel::GRAVITY : 0, rig.model.m_player.m_accelerationY);
    }
}

// In flight the raw codes 1 and 6 mean up and down by themselves, but while aiming the game action
// decides: code 1 with action 0 gives KEY_NONE, and with action 1 it gives KEY_UP.
TEST(Keys, LogicalKeys) {
    struct Case {
        int32_t state, keyCode, gameAction, key;
    };
    const int32_t shoot = FlightModel::GAME_STATE_SHOOT_ANGLE;
    const int32_t flight = FlightModel::GAME_STATE_FLIGHT;
    for (const Case& c : {
             Case{flight, FlightModel::POINTER_KEY_CODE, 0, FlightModel::KEY_ACTION},
             Case{flight, 1, 0, FlightModel::KEY_UP},
             Case{flight, 6, 0, FlightModel::KEY_DOWN},
             Case{shoot, 1, 0, FlightModel::KEY_NONE},
             Case{shoot, 6, 0, FlightModel::KEY_NONE},
             Case{shoot, 1, 1, FlightModel::KEY_UP},
             Case{shoot, 6, 6, FlightModel::KEY_DOWN},
             Case{flight, '*', 0, FlightModel::STAR},
             Case{flight, '#', 0, FlightModel::POUND},
             Case{flight, '0', 0, FlightModel::NUM_0},
             Case{flight, '9', 0, FlightModel::NUM_9},
             Case{flight, -5, 8, FlightModel::KEY_ACTION},
             Case{flight, 65, 0, FlightModel::KEY_NONE},
         }) {
        FlightRig rig;
        rig.model.enterState(c.state);
        EXPECT_EQ(c.key, rig.model.getLogicalKey(c.keyCode, c.gameAction)) << c.keyCode;
    }
}

TEST(Keys, KeysWaitForTheNextUpdate) {
    FlightRig rig;
    rig.startMission(0, 0);
    rig.pressAction();
    // The press is stored but not yet handled, so neither the counter nor the queued state has
    // moved before the pass.
    EXPECT_EQ(0, rig.model.m_keys.m_actionKeyCounter);
    EXPECT_EQ(FlightModel::GAME_STATE_SHOOT_ANGLE, rig.model.nextGameState());
    rig.pass(33);
    EXPECT_EQ(FlightModel::GAME_STATE_FLIGHT, rig.model.nextGameState());
}

TEST(Keys, TwoPressesInOnePassFireOnce) {
    FlightRig rig;
    rig.startMission(5, 5);
    rig.pressAction();
    rig.pressAction();
    rig.pass(33);
    EXPECT_EQ(1, shots(rig));
    // The shot uses up both presses. A counter left above zero would carry the second press over
    // into the flight that starts with the next pass.
    EXPECT_EQ(0, rig.model.m_keys.m_actionKeyCounter);
    rig.pass(33);
    EXPECT_EQ(FlightModel::GAME_STATE_FLIGHT, rig.model.gameState());
    EXPECT_EQ(1, shots(rig));
}

// With two pages the first press turns from page 0 to page 1 and the state stays; the second
// press, on the last page, takes the box down and queues the aiming.
TEST(Keys, InstructionsPageBeforeTheFirstShot) {
    FlightRig rig;
    rig.host.pages = 2;
    toolkit::DataStorage::set(toolkit::DataStorage::SELECTED_MISSION, 2);
    rig.model.startGame(false);
    ASSERT_EQ(1u, rig.host.opened.size());
    EXPECT_EQ((std::vector<int32_t>{56, 94}), rig.host.opened[0].textIds);
    rig.pass(33);
    EXPECT_EQ(FlightModel::GAME_STATE_INSTRUCTIONS, rig.model.gameState());
    rig.pressAction();
    rig.pass(33);
    EXPECT_EQ(1, rig.host.page);
    EXPECT_EQ(FlightModel::GAME_STATE_INSTRUCTIONS, rig.model.nextGameState());
    rig.pressAction();
    rig.pass(33);
    EXPECT_EQ(1, rig.host.removed);
    EXPECT_EQ(FlightModel::GAME_STATE_SHOOT_ANGLE, rig.model.nextGameState());
    // One pass makes the aiming current and one more gives it a chance to act: the press that
    // closed the box must not also fire the cannon.
    rig.pass(33);
    rig.pass(33);
    EXPECT_EQ(0, shots(rig));
    rig.pressAction();
    rig.pass(33);
    EXPECT_EQ(1, shots(rig));
}

TEST(Keys, HighScoreLevelGreetsThePlayerInTurn) {
    FlightRig rig;
    toolkit::DataStorage::set(toolkit::DataStorage::SELECTED_MISSION, 12);
    toolkit::DataStorage::set(toolkit::DataStorage::PLAYER_COUNT, 3);
    // Players are counted from 0 in the model and from 1 in the box, so player 1 is greeted as
    // number 2. The value has to be set before startGame, which opens the box.
    rig.model.m_currentPlayer = 1;
    rig.model.startGame(false);
    // The storage outlives this test, so the count is put back before ASSERT_EQ, which would leave
    // the test early on failure.
    toolkit::DataStorage::set(toolkit::DataStorage::PLAYER_COUNT, 1);
    ASSERT_EQ(1u, rig.host.opened.size());
    EXPECT_EQ((std::vector<int32_t>{53, 113}), rig.host.opened[0].textIds);
    EXPECT_EQ(2, rig.host.opened[0].playerNumber);
    EXPECT_EQ(710, rig.host.opened[0].width);
    EXPECT_EQ(420, rig.host.opened[0].height);
}

// CHEAT_CODE holds digits as numbers, so adding '0' gives the key code. The gap is made of whole
// passes of 100 ms and is rounded up: 2900 gives 29 passes, and 250 would give 3.
void typeDigits(FlightRig& rig, int32_t count, int32_t gapMs) {
    for (int32_t i = 0; i < count; ++i) {
        rig.model.keyWasPressed('0' + FlightModel::CHEAT_CODE[i], 0);
        for (int32_t t = 0; t < gapMs; t += 100) rig.pass(100);
    }
}

TEST(Cheat, TenDigitsInTimeSwitchItOn) {
    struct Case {
        int32_t mission, gapMs;
        bool on;
    };
    // The two gaps of mission 5 lie on either side of the time allowed, and mission 12 refuses the
    // code even when it is typed quickly.
    for (const Case& c : {Case{5, 2900, true}, Case{5, 3100, false}, Case{12, 100, false}}) {
        FlightRig rig;
        rig.startMission(c.mission, 12);
        rig.model.m_startAngleDirection = 0;
        typeDigits(rig, 10, c.gapMs);
        EXPECT_EQ(c.on, rig.model.m_keys.m_cheatON) << c.mission << " " << c.gapMs;
        if (c.on) {
            // The passes that follow the tenth digit have already made the queued state current,
            // so gameState can be read here.
            EXPECT_EQ(FlightModel::GAME_STATE_INSTRUCTIONS, rig.model.gameState());
            EXPECT_EQ(std::vector<int32_t>{FlightIds::TID_CHEAT_ACTIVATED},
                      rig.host.opened.back().textIds);
        }
    }
}

// Three quick taps in free flight on the first level open the tapping help.
void openTappingHelp(FlightRig& rig) {
    emptySky(rig);
    // emptySky has started mission 5, so the first level is put in place after it. The help also
    // depends on m_lastOpenLevel: with 1 instead of 0 the same taps open no box.
    rig.model.m_lastOpenLevel = 0;
    toolkit::DataStorage::set(toolkit::DataStorage::SELECTED_MISSION, 0);
    for (int32_t tap = 0; tap < 3; ++tap) {
        rig.pressAction();
        rig.pass(33);
    }
    // The third tap queues the help state, and this extra pass makes it current.
    rig.pass(33);
}

// The first pass handles the press and queues the flight; the second makes the flight current, so
// callers start with both states equal.
void justShot(FlightRig& rig) {
    rig.startMission(5, 5);
    rig.pressAction();
    rig.pass(33);
    rig.pass(33);
}

// With the developer mode on, '#' and '*' end the level in every state but
// the game's menus: from the cannon, in flight, in a photo, in the slide and
// with a text box open. '#' leaves the scores of a good flight.
TEST(Cheat, StarAndPoundEndTheLevelInAnyStateButTheMenu) {
    struct Case {
        const char* what;
        // Brings a fresh rig into the state under test. As a plain function pointer it takes
        // lambdas without captures, so each one works through the rig it is given.
        void (*reach)(FlightRig&);
        int32_t state;  // current when the key comes
        bool ends;
    };
    const Case cases[] = {
        {"aiming", [](FlightRig& rig) { rig.startMission(5, 5); },
         FlightModel::GAME_STATE_SHOOT_ANGLE, true},
        {"flying", justShot, FlightModel::GAME_STATE_FLIGHT, true},
        {"the level's instructions",
         [](FlightRig& rig) {
             toolkit::DataStorage::set(toolkit::DataStorage::SELECTED_MISSION, 5);
             rig.model.m_lastOpenLevel = 5;
             rig.model.startGame(false);
             rig.pass(33);
         },
         FlightModel::GAME_STATE_INSTRUCTIONS, true},
        {"a help box", openTappingHelp, FlightModel::GAME_STATE_SMART_HELPER, true},
        {"a photo",
         [](FlightRig& rig) {
             justShot(rig);
             // setState takes effect at once, without a pass between, so the current and the next
             // state already agree as the assertions below require.
             rig.model.setState(FlightModel::GAME_STATE_SNAPSHOT);
         },
         FlightModel::GAME_STATE_SNAPSHOT, true},
        {"the slide",
         [](FlightRig& rig) {
             justShot(rig);
             rig.model.m_obstacles.clear();
             rig.model.m_landings.clear();
             rig.flyAt(3000, 50, 1000000, -100000);
             // The first pass brings the falling hero to the ground and queues the landing; the
             // second makes it current.
             rig.pass(33);
             rig.pass(33);
         },
         FlightModel::GAME_STATE_LANDING, true},
        {"a menu",
         [](FlightRig& rig) {
             justShot(rig);
             rig.model.setState(FlightModel::GAME_STATE_MENU);
         },
         FlightModel::GAME_STATE_MENU, false},
    };
    for (const Case& c : cases) {
        for (int32_t key : {'#', '*'}) {
            SCOPED_TRACE(testing::Message() << c.what << ", key " << static_cast<char>(key));
            FlightRig rig;
            c.reach(rig);
            ASSERT_EQ(c.state, rig.model.gameState());
            ASSERT_EQ(c.state, rig.model.nextGameState());
            // Set directly, because typing the code would open a text box and so leave the state
            // that has just been reached.
            rig.model.m_keys.m_cheatON = true;
            rig.model.keyWasPressed(key, 0);
            rig.pass(33);
            EXPECT_EQ(c.ends, rig.model.m_missionCompleted);
            // 200 passes of 33 ms are 6600 ms, longer than the 4000 ms that a plain landing takes.
            // The limit keeps a flight that does not end from hanging the test.
            for (int32_t i = 0; i < 200 && c.ends && rig.host.finished == 0; ++i) rig.pass(33);
            EXPECT_EQ(c.ends ? 1 : 0, rig.host.finished);
            if (!c.ends) {
                EXPECT_EQ(c.state, rig.model.gameState());
                continue;
            }
            EXPECT_EQ(FlightModel::GAME_STATE_ANALYSIS, rig.model.nextGameState());
            EXPECT_EQ(FlightModel::PLAYER_STATE_CRASHED, rig.model.m_player.m_state);
            if (key == '#') {
                EXPECT_EQ(30000, rig.model.m_score.m_totalScore);
            }
            // The landing is recorded, at a time the ring can hold.
            const game::ReplayRecording& r = rig.model.m_recording;
            // Walks the ring from its oldest event to its newest. A time of 0 marks the slot after
            // the last event, so a landing stored at time 0 would be taken for a free slot and the
            // walk would stop before it.
            int32_t last = r.m_firstReplayEvent;
            while (r.eventTime(r.nextEvent(last)) != 0) last = r.nextEvent(last);
            EXPECT_EQ(game::ReplayRecording::REPLAY_EVENT_LANDING, r.eventType(last));
            EXPECT_GT(r.eventTime(last), 0);
        }
    }
}

TEST(SmartHelp, TappingOnTheFirstLevel) {
    struct Case {
        int32_t lastOpenLevel, gapMs;
        bool help;
    };
    for (const Case& c : {Case{0, 300, true}, Case{0, 600, false}, Case{1, 300, false}}) {
        FlightRig rig;
        emptySky(rig);
        rig.model.m_lastOpenLevel = c.lastOpenLevel;
        toolkit::DataStorage::set(toolkit::DataStorage::SELECTED_MISSION, 0);
        for (int32_t tap = 0; tap < 3; ++tap) {
            rig.pressAction();
            rig.pass(33);
            rig.releaseAction();
            // The pass made during the tap counts as the first 33 ms. A gap of 300 adds nine
            // passes, 330 ms in all, and a gap of 600 adds eighteen, 627 ms in all.
            for (int32_t t = 33; t < c.gapMs; t += 33) rig.pass(33);
        }
        // The check for an empty list comes first because back() on an empty vector is undefined.
        EXPECT_EQ(c.help, !rig.host.opened.empty() &&
                              rig.host.opened.back().textIds ==
                                  std::vector<int32_t>{FlightIds::TID_SMARTHELP_TAPPING});
    }
}

TEST(SmartHelp, BoxStaysAtLeastOneSecond) {
    FlightRig rig;
    openTappingHelp(rig);
    ASSERT_EQ(FlightModel::GAME_STATE_SMART_HELPER, rig.model.gameState());
    const int32_t removedBefore = rig.host.removed;
    // This press comes too early and leaves the box up. It is not remembered either: closing the
    // box takes a fresh press once the second has gone by.
    rig.pressAction();
    rig.pass(500);
    EXPECT_EQ(FlightModel::GAME_STATE_SMART_HELPER, rig.model.nextGameState());
    rig.pass(500);
    rig.pressAction();
    rig.pass(33);
    EXPECT_EQ(FlightModel::GAME_STATE_FLIGHT, rig.model.nextGameState());
    EXPECT_EQ(removedBefore + 1, rig.host.removed);
}

TEST(SmartHelp, ALandingWinsOverHelpAskedInTheSamePass) {
    FlightRig rig;
    emptySky(rig);
    rig.model.m_lastOpenLevel = 0;
    toolkit::DataStorage::set(toolkit::DataStorage::SELECTED_MISSION, 0);
    // Flapping while climbing without lift raises help in the fixed step,
    // and the hero meets the ground in the same pass.
    rig.model.m_player.m_y = 11 << 9;
    rig.model.m_player.m_velocityX = 1;
    rig.model.m_player.m_velocityY = 1000;
    rig.model.m_player.m_state = FlightModel::PLAYER_STATE_GLIDING;
    rig.model.m_keys.m_glide = true;
    // From 0, a pass of 33 ms owes exactly one fixed step and leaves -67. From -33 or below, the
    // pass could go by without the step that raises the help.
    rig.model.m_skipTime = 0;
    rig.model.m_player.m_accelerationY = -100000;
    const size_t openedBefore = rig.host.opened.size();
    const int32_t removedBefore = rig.host.removed;
    rig.pass(33);
    EXPECT_EQ(FlightModel::GAME_STATE_LANDING, rig.model.nextGameState());
    // The help box that was opened is taken down again.
    ASSERT_EQ(openedBefore + 1, rig.host.opened.size());
    EXPECT_EQ(std::vector<int32_t>{FlightIds::TID_SMARTHELP_STALL}, rig.host.opened.back().textIds);
    EXPECT_EQ(removedBefore + 1, rig.host.removed);
}

// 100 passes of 40 ms make 4000 ms of landing, counted from the pass that makes the landing
// current.
TEST(Landing, TheLandingTimeEndsTheFlightWithAnalysis) {
    FlightRig rig;
    emptySky(rig);
    rig.model.m_player.m_y = 10 << 9;
    rig.model.m_player.m_velocityY = -10;
    rig.pass(33);
    ASSERT_EQ(FlightModel::GAME_STATE_LANDING, rig.model.nextGameState());
    int32_t passes = 0;
    while (rig.host.finished == 0 && passes < 200) {
        rig.pass(40);
        ++passes;
    }
    EXPECT_EQ(100, passes);
    // The end of the flight leaves no current state. The analysis is queued and needs the next
    // pass to begin, and a press closes it only after that.
    EXPECT_EQ(FlightModel::GAME_STATE_NONE, rig.model.gameState());
    EXPECT_EQ(FlightModel::GAME_STATE_ANALYSIS, rig.model.nextGameState());
    EXPECT_TRUE(rig.model.m_obstacles.empty());
    rig.pass(33);
    rig.pressAction();
    rig.pass(33);
    EXPECT_EQ(1, rig.host.analysisClosedCount);
}

// The kick shows in the first pass beyond 2000 ms, at 2040, as an upward speed of 500000. The
// flight then ends 1000 ms later, at 3040, instead of running the usual 4000 ms.
TEST(Landing, TheCowKicksTheHeroUpAfterTwoSeconds) {
    FlightRig rig;
    emptySky(rig);
    rig.model.m_player.m_velocityX = 1;
    rig.model.m_recording.startRecording();
    rig.model.m_flightTime = 1000;
    // What a cow landing leaves, as its row of the collision table.
    rig.model.queueState(FlightModel::GAME_STATE_LANDING);
    rig.model.m_player.m_state = FlightModel::PLAYER_STATE_ASS_CRASHED;
    rig.model.m_player.m_velocityX = rig.model.m_player.m_velocityY = 0;
    rig.model.m_player.m_animationCounter = 0;
    rig.model.m_landingTime = FlightModel::LANDING_TIME;
    int32_t kickedAt = 0, endedAt = 0;
    for (int32_t t = 40; t <= 4000 && endedAt == 0; t += 40) {
        rig.pass(40);
        if (kickedAt == 0 && rig.model.m_player.m_velocityY == 500000) kickedAt = t;
        if (rig.host.finished) endedAt = t;
    }
    EXPECT_EQ(2040, kickedAt);
    EXPECT_EQ(3040, endedAt);
}

// The hero stays at height 60 for a second, sinks from the pass at 1040 ms, and comes to rest at
// 15. An animation counter of 4500 marks the pass in which he gets down.
TEST(Landing, DownFromAWindmillTopAfterOneSecond) {
    FlightRig rig;
    emptySky(rig);
    FlightModel& m = rig.model;
    m.m_player.m_y = 60 << 9;
    m.m_player.m_velocityX = m.m_player.m_velocityY = 0;
    m.queueState(FlightModel::GAME_STATE_LANDING);
    m.m_player.m_state = FlightModel::PLAYER_STATE_LEG_CRASHED;
    m.m_player.m_animationCounter = 0;
    m.m_landingTime = FlightModel::LANDING_TIME;
    int32_t sinkingFrom = 0, downAt = 0;
    for (int32_t t = 40; t <= 4000 && downAt == 0; t += 40) {
        rig.pass(40);
        if (sinkingFrom == 0 && m.m_player.getY() < 60) sinkingFrom = t;
        if (m.m_player.m_animationCounter == 4500) downAt = t;
    }
    EXPECT_EQ(1040, sinkingFrom);
    ASSERT_GT(downAt, 0);
    EXPECT_EQ(15, m.m_player.getY());
    // Reaching the ground starts the landing time over, with a new shake and new stars, so the
    // wait on the windmill and the sinking come on top of the usual 100 passes.
    EXPECT_EQ(FlightModel::LANDING_TIME, m.m_landingTime);
    EXPECT_EQ(FlightModel::LANDING_SHAKE_TIME, m.m_shakeTime);
    EXPECT_EQ(FlightModel::STAR_COUNT, m.m_starCount);
    // The fresh landing time runs out in full before the flight ends.
    int32_t passes = 0;
    while (rig.host.finished == 0 && passes < 200) {
        rig.pass(40);
        ++passes;
    }
    EXPECT_EQ(100, passes);
}

TEST(SmartHelp, OilSprayHelpOnMissionThreeReturnsToThePhoto) {
    FlightRig rig;
    rig.startMission(3, 3);
    FlightModel& m = rig.model;
    game::GameObject well(game::GameObject::TYPE_OILWELL);
    well.m_width = 141;
    well.m_height = 375;
    well.setPosition(3000 * 57 / 256, 5);
    well.m_animationCounter = 967;
    // The list gets a copy, so size, position and animation counter must be complete before this
    // line.
    m.m_obstacles = {well};
    m.m_landings.clear();
    // The well was placed in its own coordinates, so the hero's place is taken from its screen
    // position; otherwise the two would not meet.
    rig.flyAt(well.getScreenX(), well.getScreenY() + 407, 1, 0);
    rig.pass(33);
    EXPECT_EQ(FlightModel::GAME_STATE_SMART_HELPER, m.nextGameState());
    EXPECT_EQ(std::vector<int32_t>{FlightIds::TID_COMBOHELP}, rig.host.opened.back().textIds);
    EXPECT_TRUE(m.m_missionCompleted);
    rig.pass(33);
    // Moves the clock alone past the time a help box must stay, without running passes, so that
    // the next press is accepted.
    rig.clock.now += FlightModel::SMARTHELP_DELAY;
    rig.pressAction();
    rig.pass(33);
    // Closing the box leads to the photo that the help interrupted, not back to the flight, and
    // its type and 700 points are kept.
    EXPECT_EQ(FlightModel::GAME_STATE_SNAPSHOT, m.nextGameState());
    EXPECT_EQ(FlightModel::SNAPSHOT_TYPE_OILWELL, m.m_snapShot.m_currentSnapShot);
    EXPECT_EQ(700, m.m_snapShot.m_snapShotPoints);
}

}  // namespace
