/*
 * Sends window events through the host and checks what comes out at the far end: the log of a
 * recording canvas or application, and the static host state. A key event is either translated
 * into a canvas code or taken as a command of the emulator, depending on the keyboard mode. The
 * held key, the last mouse position, the zoom and the pause flag carry over from one event to the
 * next, so the order of the events within a test matters.
 */
#include "base/Clock.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "tests/emulator/host/HostFixture.h"

namespace hosttest {
namespace {

using core::HostConfiguration;
using core::HostState;
using Type = platform::WindowEvent::Type;

// One row of the translation table. An empty log means that neither the press nor the release
// reaches the canvas.
struct KeyCase {
    bool pcKeyboard;
    int32_t windowKey;
    Log expected;  // what the canvas sees for one press and release
};

class Keys : public HostTest, public testing::WithParamInterface<KeyCase> {};

// The mode is chosen before the first event, because it decides the translation of the press as
// well as of the release.
TEST_P(Keys, TranslateToHandsetCodes) {
    HostConfiguration::emuUsePCKeyboard = GetParam().pcKeyboard;
    RecordingCanvas canvas;
    sendKey(GetParam().windowKey, true);
    sendKey(GetParam().windowKey, false);
    EXPECT_EQ(canvas.log, GetParam().expected);
}

// Characters passed in become their numeric codes, so '7' expects "press 55" and "release 55".
Log pressRelease(int32_t code) {
    return {"press " + std::to_string(code), "release " + std::to_string(code)};
}

// The mode can change the result for the same window key: 127 stays 127 with the PC keyboard but
// becomes -6 with handset keys, and 34 gives nothing in the first and -7 in the second. 'T' gives
// nothing in handset mode because its release asks for a single tick instead.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(
        // both modes
        KeyCase{true, 10, pressRelease(-5)}, KeyCase{false, 10, pressRelease(-5)},
        KeyCase{true, 37, pressRelease(-3)}, KeyCase{false, 38, pressRelease(-1)},
        KeyCase{true, 39, pressRelease(-4)}, KeyCase{false, 40, pressRelease(-2)},
        KeyCase{true, '7', pressRelease('7')}, KeyCase{false, 96, pressRelease('0')},
        KeyCase{true, 105, pressRelease('9')},
        // PC keyboard
        KeyCase{true, 'A', pressRelease(65)}, KeyCase{true, 'D', pressRelease(68)},
        KeyCase{true, 'S', pressRelease(83)}, KeyCase{true, 112, pressRelease(112)},
        KeyCase{true, 123, pressRelease(123)}, KeyCase{true, 8, pressRelease(8)},
        KeyCase{true, 127, pressRelease(127)}, KeyCase{true, 27, pressRelease(-6)},
        KeyCase{true, 32, pressRelease(-5)}, KeyCase{true, 34, {}},
        // handset keys
        KeyCase{false, 'C', pressRelease('*')}, KeyCase{false, 'V', pressRelease('#')},
        KeyCase{false, 'Z', pressRelease(-6)}, KeyCase{false, 127, pressRelease(-6)},
        KeyCase{false, 'X', pressRelease(-7)}, KeyCase{false, 34, pressRelease(-7)},
        KeyCase{false, 'A', {}}, KeyCase{false, 112, {}}, KeyCase{false, 32, {}},
        KeyCase{false, 'T', {}}));

// Runs in PC keyboard mode, where 'A' is passed on as 65. The second press of A is dropped as a
// repeat, B is a different key and gets through, and the release of B lets A count as a fresh
// press although A itself was not released.
TEST_F(HostTest, HeldKeyGivesOnePressAndARepeatAfterAnotherRelease) {
    RecordingCanvas canvas;
    sendKey('A', true);
    sendKey('A', true);  // auto-repeat
    sendKey('B', true);
    sendKey('B', false);
    sendKey('A', true);  // the release of B cleared the held state
    sendKey('A', false);
    EXPECT_EQ(canvas.log, (Log{"press 65", "press 66", "release 66", "press 65", "release 65"}));
}

// The held-key state across keys of every kind: the window system's code 0 is
// a key the window system has no code for, which still ends the held state.
struct RepeatCase {
    // Becomes part of the test's name through the generator below, so it must be unique in the
    // table and made of letters, digits or underscores.
    const char* name;
    std::vector<std::pair<int32_t, bool>> keys;  // window key, pressed
    Log expected;
};

class KeyRepeat : public HostTest, public testing::WithParamInterface<RepeatCase> {};

// The host remembers one held key at a time. A press equal to it is dropped, a press of another
// key takes its place, and a release of whichever key clears it.
TEST_P(KeyRepeat, OnlyAReleaseEndsTheHeldState) {
    RecordingCanvas canvas;
    for (const auto& [key, pressed] : GetParam().keys) sendKey(key, pressed);
    EXPECT_EQ(canvas.log, GetParam().expected);
}

// Key 0 never shows up in the logs but still moves the held state. In the fourth row its press
// replaces A, so the next press of A is reported again; in the last row, pressing 0 twice and then
// A leaves just "press 65".
INSTANTIATE_TEST_SUITE_P(
    Table, KeyRepeat,
    testing::Values(RepeatCase{"AutoRepeatIsDropped",
                               {{'A', true}, {'A', true}, {'A', true}, {'A', false}},
                               {"press 65", "release 65"}},
                    RepeatCase{"PressAfterReleaseCounts",
                               {{'A', true}, {'A', false}, {'A', true}, {'A', false}},
                               {"press 65", "release 65", "press 65", "release 65"}},
                    RepeatCase{"ReleaseOfAKeyWithoutCodeEndsIt",
                               {{'A', true}, {0, true}, {0, false}, {'A', true}, {'A', false}},
                               {"press 65", "press 65", "release 65"}},
                    RepeatCase{"PressOfAnotherKeyEndsIt",
                               {{'A', true}, {0, true}, {'A', true}},
                               {"press 65", "press 65"}},
                    RepeatCase{"KeyWithoutCodeRepeatsLikeAnyOther",
                               {{0, true}, {0, true}, {'A', true}, {0, true}},
                               {"press 65"}}),
    [](const testing::TestParamInfo<RepeatCase>& paramInfo) { return paramInfo.param.name; });

// The held state must survive the switch of the screen mode. If it were lost there, the
// auto-repeat of a key still held down would switch the mode back and forth.
TEST_F(HostTest, HeldF11SwitchesOnceAcrossTheRebuild) {
    RecordingCanvas canvas;
    sendKey(122, true);
    // Carried out as the host loop does, so a further press could ask again.
    emulator().switchScreenMode();
    // Lowered so that the check after the repeats can tell a new request from the one already
    // carried out.
    emulator().window().screenModeChangeRequested = false;
    ASSERT_FALSE(emulator().window().screenModeChangeRequested);
    ASSERT_TRUE(HostState::emuFullScreenEnabled);
    // An odd count: if each repeat toggled the mode, five of them would leave it off, and the
    // expectation below would fail.
    for (int repeat = 0; repeat < 5; ++repeat) sendKey(122, true);
    EXPECT_FALSE(emulator().window().screenModeChangeRequested);
    EXPECT_TRUE(HostState::emuFullScreenEnabled);
    sendKey(122, false);
    EXPECT_EQ(canvas.log, (Log{"release 122"}));
    // Pressed again after its release, it switches back.
    sendKey(122, true);
    EXPECT_TRUE(emulator().window().screenModeChangeRequested);
    EXPECT_FALSE(HostState::emuFullScreenEnabled);
}

// Nothing carries out the switch here, so the request is still raised after the presses. The
// canvas sees the release of the key but not its press, which was taken as the command.
TEST_F(HostTest, F11SwitchesOnceAndReleasesAsAKey) {
    RecordingCanvas canvas;
    sendKey(122, true);
    sendKey(122, true);
    sendKey(122, true);
    EXPECT_TRUE(HostState::emuFullScreenEnabled);
    EXPECT_TRUE(emulator().window().screenModeChangeRequested);
    sendKey(122, false);
    EXPECT_EQ(canvas.log, (Log{"release 122"}));
}

// A press alone changes nothing; the release acts. That is why the later keys are sent as bare
// releases.
TEST_F(HostTest, HandsetHotKeysActOnRelease) {
    HostConfiguration::emuUsePCKeyboard = false;
    RecordingCanvas canvas;
    sendKey('P', true);
    EXPECT_FALSE(HostState::emuMIDletPaused);
    sendKey('P', false);
    EXPECT_TRUE(HostState::emuMIDletPaused);
    sendKey('P', true);
    sendKey('P', false);
    EXPECT_FALSE(HostState::emuMIDletPaused);

    std::vector<int32_t> zooms;
    for (int i = 0; i < 4; ++i) {
        sendKey('S', true);
        sendKey('S', false);
        zooms.push_back(HostConfiguration::canvasZoom);
    }
    // From zoom 1 the four releases give 2, 3, 1 and 2, and the canvas of width 8 then fills a
    // client area 16 wide.
    EXPECT_EQ(zooms, (std::vector<int32_t>{2, 3, 1, 2}));
    EXPECT_EQ(windows().clientBounds().width, 16);

    sendKey('E', false);
    // Reads the request and lowers it in one step, so it doesn't stay raised after the check.
    EXPECT_TRUE(HostState::emuEraseScreenRequest.exchange(false));
    sendKey('T', false);
    EXPECT_TRUE(HostState::emuRunOneTick.exchange(false));
    sendKey('F', false);
    EXPECT_TRUE(emulator().window().screenModeChangeRequested);

    // The new state is printed to standard output, so the output has to be captured before the key
    // is sent.
    testing::internal::CaptureStdout();
    sendKey('D', false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Show Debug Info: true\n");
    EXPECT_TRUE(canvas.log.empty());
}

// The zoom key steps 1, 2, 3, 1, ..., and back to 1 wherever the next step
// would make the window wider or taller than the launcher allows at start-up.
struct ZoomCase {
    // The zoom here is the one in force before the first press.
    int32_t width, height, zoom;
    std::vector<int32_t> zooms;  // after each release of S
};

class ZoomKey : public HostTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomKey, StaysWithinTheCanvasLimit) {
    HostConfiguration::emuUsePCKeyboard = false;
    HostConfiguration::canvasWidth = GetParam().width;
    HostConfiguration::canvasHeight = GetParam().height;
    HostConfiguration::canvasZoom = GetParam().zoom;
    std::vector<int32_t> zooms;
    // The length of the expected list sets the number of presses. Each press goes on from the zoom
    // the last one left.
    for (size_t press = 0; press < GetParam().zooms.size(); ++press) {
        sendKey('S', true);
        sendKey('S', false);
        zooms.push_back(HostConfiguration::canvasZoom);
        const auto bounds = windows().clientBounds();
        EXPECT_LE(std::max(bounds.width, bounds.height), 8192) << "after press " << press + 1;
        EXPECT_EQ(bounds.width, GetParam().width * HostConfiguration::canvasZoom);
    }
    EXPECT_EQ(zooms, GetParam().zooms);
}

// With 4096 at zoom 2 the next step would need 12288 pixels, so it falls back to 1; the step to 2
// then gives exactly 8192 and is allowed. At 6000 even zoom 2 is too large, so the zoom stays 1.
// The last row starts above the cycle, at 5, and goes to 1 as well, though size is no obstacle
// there.
INSTANTIATE_TEST_SUITE_P(Table, ZoomKey,
                         testing::Values(ZoomCase{4096, 4096, 2, {1, 2, 1}},
                                         ZoomCase{6000, 6000, 1, {1, 1}},
                                         ZoomCase{2730, 100, 2, {3, 1, 2}},  // 8190 at zoom 3
                                         ZoomCase{2731, 100, 2, {1, 2, 1}},  // 8193 at zoom 3
                                         ZoomCase{100, 4096, 1, {2, 1}},  // exactly 8192 at zoom 2
                                         ZoomCase{8, 6, 3, {1, 2, 3, 1}},
                                         ZoomCase{8, 6, 5, {1, 2}}));

// The fixture's canvas is 8 by 6 at zoom 1. The swap has to reach the configuration and the window
// alike, and a double buffer must exist afterwards.
TEST_F(HostTest, RotationSwapsTheCanvas) {
    HostConfiguration::emuUsePCKeyboard = false;
    sendKey('R', false);
    EXPECT_EQ(HostConfiguration::canvasWidth, 6);
    EXPECT_EQ(HostConfiguration::canvasHeight, 8);
    EXPECT_EQ(HostState::doubleBufferImg ? 1 : 0, 1);
    EXPECT_EQ(windows().clientBounds().width, 6);
    EXPECT_EQ(windows().clientBounds().height, 8);
}

// The button stays 0 for moves and drags, whose tests don't name one.
platform::WindowEvent mouse(Type type, int32_t x, int32_t y, int32_t button = 0) {
    platform::WindowEvent e{type};
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// Window positions are divided by the zoom and limited to the canvas, 0 to 7 across and 0 to 5
// down. So 15,11 becomes 7,5, and 100,100 becomes 50,50 and is pulled back to 7,5. A plain canvas
// gets a move without a button as a drag, and gets nothing from button 2, button 3 or the wheel.
TEST_F(HostTest, MouseOnAPlainCanvas) {
    HostConfiguration::canvasZoom = 2;
    RecordingCanvas canvas;
    send(mouse(Type::MousePressed, -5, 3, 1));  // left of the canvas: clamped to 0
    send(mouse(Type::MouseReleased, 15, 11, 1));
    send(mouse(Type::MousePressed, 4, 4, 2));  // middle button: nothing
    send(mouse(Type::MouseReleased, 4, 4, 3));
    send(mouse(Type::MouseDragged, 100, 100));
    send(mouse(Type::MouseMoved, 6, 2));
    platform::WindowEvent wheel{Type::MouseWheel};
    wheel.wheelRotation = -1;
    send(wheel);
    EXPECT_EQ(canvas.log, (Log{"pointerPressed 0,1", "pointerReleased 7,5", "pointerDragged 7,5",
                               "pointerDragged 3,1"}));
    EXPECT_EQ(HostState::lastMouseX, 3);
    EXPECT_EQ(HostState::lastMouseY, 1);
}

// Unlike a plain canvas, this one gets the button number, and moves apart from drags. The wheel is
// reported at 6,2, where the move just before it left the mouse.
TEST_F(HostTest, MouseOnADesktopCanvas) {
    RecordingDesktopCanvas canvas;
    send(mouse(Type::MousePressed, 2, 3, 2));
    send(mouse(Type::MouseReleased, 2, 3, 2));
    send(mouse(Type::MouseDragged, 5, 1));
    send(mouse(Type::MouseMoved, 6, 2));
    platform::WindowEvent wheel{Type::MouseWheel};
    wheel.x = 0;  // the wheel's own position is not used
    wheel.wheelRotation = -1;
    send(wheel);
    // The sign picks the direction; a rotation of 2 still gives a single call.
    wheel.wheelRotation = 2;
    send(wheel);
    EXPECT_EQ(canvas.log, (Log{"down 2,3 b2", "up 2,3 b2", "drag 5,1", "move 6,2", "wheelUp 6,2",
                               "wheelDown 6,2"}));
}

// The position is recorded even while input is withheld from the canvas.
TEST_F(HostTest, MouseBeforeTheApplicationRunsOnlyMoves) {
    HostState::emuMIDletStarted = false;
    RecordingCanvas canvas;
    send(mouse(Type::MousePressed, 5, 4, 1));
    EXPECT_TRUE(canvas.log.empty());
    EXPECT_EQ(HostState::lastMouseX, 5);
    EXPECT_EQ(HostState::lastMouseY, 4);
}

// Each of the four events, whether it takes the focus away or gives it back, leads to a pause
// followed by a start: eight entries in all.
TEST_F(HostTest, FocusAndIconifyPauseAndRestartTheApplication) {
    RecordingMIDlet app;
    for (Type type : {Type::FocusLost, Type::FocusGained, Type::Iconified, Type::Deiconified}) {
        send(platform::WindowEvent{type});
    }
    EXPECT_EQ(app.log,
              (Log{"pause", "start", "pause", "start", "pause", "start", "pause", "start"}));
    // Once the application counts as not started, the same event adds nothing and the log stays at
    // eight.
    HostState::emuMIDletStarted = false;
    send(platform::WindowEvent{Type::FocusLost});
    EXPECT_EQ(app.log.size(), 8u);
}

TEST_F(HostTest, ClosingRaisesTheExitRequestAndDestroys) {
    RecordingMIDlet app;
    // Lowered first, so the flag found raised below comes from this event. Reading it back with
    // exchange lowers it again.
    HostState::emuForceExit = false;
    send(platform::WindowEvent{Type::Closing});
    EXPECT_TRUE(HostState::emuForceExit.exchange(false));
    EXPECT_EQ(app.log, (Log{"destroy"}));
}

}  // namespace
}  // namespace hosttest
