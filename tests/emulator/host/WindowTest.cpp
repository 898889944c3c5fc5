/*
 * Drives the emulator's window handling and checks the window that results: its place, mode,
 * title, icon and cursor. A full-screen request goes from setFullScreen through a pending mark to
 * switchScreenMode, which rebuilds the window and leaves the choice in a record store. The fixture
 * runs setupWindow on the window thread and waits for it; results that arrive later are read after
 * drain() or by polling. The last tests use plain HostTest with its 8 x 6 canvas and cover canvas,
 * display and game canvas. Settings are static, so some tests put them back by hand.
 */
#include "base/Clock.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/desktop/QBEmuUtils.h"
#include "emulator/profile/desktop/Util.h"
#include "emulator/profile/lcdui/Display.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "emulator/profile/lcdui/game/GameCanvas.h"
#include "emulator/profile/rms/RecordStore.h"
#include "tests/emulator/host/HostFixture.h"
#include "tests/support/StoreDirectory.h"

namespace hosttest {
namespace {

using core::HostConfiguration;
using core::HostState;
using platform::DisplayMode;

// Gives the tests a canvas of the size of a real display mode: 800 x 600 on a 1024 x 768 desktop.
// That desktop offers only its own mode, so full screen finds no matching mode until a test offers
// others.
class Window : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        HostConfiguration::canvasWidth = 800;
        HostConfiguration::canvasHeight = 600;
        // Made again after the size change, because plain HostTest works on an 8 x 6 canvas.
        makeOffscreenImage();
        windows().setDisplay({1024, 768, 32, 60}, {{1024, 768, 32, 60}});
    }
    void setup(bool full) {
        // Waits for the window thread, so a test may look at the new window as soon as this
        // returns.
        windows().runOnWindowThreadAndWait([&] { emulator().setupWindow(full); });
    }
};

TEST_F(Window, FramedWindowIsCentredAtTheZoom) {
    setup(false);
    auto bounds = windows().clientBounds();
    EXPECT_EQ(bounds.width, 800);
    EXPECT_EQ(bounds.height, 600);
    // Half of what the desktop leaves over: (1024 - 800) / 2 = 112 across and (768 - 600) / 2 = 84
    // down.
    EXPECT_EQ(bounds.x, 112);
    EXPECT_EQ(bounds.y, 84);
    EXPECT_TRUE(windows().isVisible());
    EXPECT_FALSE(windows().windowSpec().fullScreen);
    EXPECT_EQ(windows().windowSpec().title, "Zavrosk\u2122");

    HostConfiguration::canvasZoom = 2;
    setup(false);
    bounds = windows().clientBounds();
    EXPECT_EQ(bounds.width, 1600);
    EXPECT_EQ(bounds.height, 1200);
    // A window larger than the desktop is still centred and not clamped to 0: (1024 - 1600) / 2 =
    // -288 and (768 - 1200) / 2 = -216.
    EXPECT_EQ(bounds.x, -288);
    EXPECT_EQ(bounds.y, -216);
}

struct ModeCase {
    // Becomes part of the test name, where gtest takes only letters, digits and underscores.
    const char* what;
    std::vector<DisplayMode> modes;
    std::optional<int32_t> chosenDepth;  // none: the current mode stays
};

class FullScreen : public Window, public testing::WithParamInterface<ModeCase> {};

TEST_P(FullScreen, SwitchesToTheBestModeOffered) {
    // Replaces the one-mode offer of SetUp; the current mode stays 1024 x 768 at 32 bits.
    windows().setDisplay({1024, 768, 32, 60}, GetParam().modes);
    HostConfiguration::canvasZoom = 2;
    setup(true);
    // Full screen puts the zoom of 2 back to 1 in every case, also when no offered mode fits and
    // the current one stays.
    EXPECT_EQ(HostConfiguration::canvasZoom, 1);
    EXPECT_TRUE(windows().windowSpec().fullScreen);
    std::optional<DisplayMode> chosen = windows().windowSpec().displayMode;
    ASSERT_EQ(chosen.has_value(), GetParam().chosenDepth.has_value());
    if (chosen) {
        EXPECT_EQ(chosen->width, 800);
        EXPECT_EQ(chosen->height, 600);
        EXPECT_EQ(chosen->bitDepth, *GetParam().chosenDepth);
    }
    EXPECT_EQ(emulator().window().canvasAxisX, 0);
    EXPECT_EQ(emulator().window().canvasAxisY, 0);
}

// The depth decides, not the place in the offer: of 8, 16 and 32 bits the 32 wins although it
// comes last and its fourth value is 75 where the desktop has 60. Without a 32 the 16 beats the 8.
// A 24-bit mode is not taken even at the right size, which leaves chosenDepth empty.
INSTANTIATE_TEST_SUITE_P(
    Modes, FullScreen,
    testing::Values(
        ModeCase{"none", {{1024, 768, 32, 60}}, std::nullopt},
        ModeCase{"no_modes", {}, std::nullopt},
        ModeCase{"wrong_depth", {{800, 600, 24, 60}}, std::nullopt},
        ModeCase{
            "table_order_wins", {{800, 600, 8, 60}, {800, 600, 16, 60}, {800, 600, 32, 75}}, 32},
        ModeCase{"sixteen", {{1024, 768, 32, 60}, {800, 600, 16, 60}, {800, 600, 8, 60}}, 16}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.what); });

// A new window, framed or full screen, shows the current frame at once. A
// frame marked pending with no present asked for would also keep a game
// thread that waits for its own present waiting for good.
TEST_F(Window, ANewWindowPresentsTheFrameItMarksPending) {
    // Covers the change in both directions, from a window to full screen and back.
    for (bool full : {false, true, false}) {
        // Settles earlier presents first, so that they are not counted as coming from this setup.
        drain();
        const size_t before = windows().presentedCount();
        setup(full);
        drain();
        EXPECT_GT(windows().presentedCount(), before) << (full ? "full screen" : "framed");
        EXPECT_FALSE(HostState::emuMakePaint) << (full ? "full screen" : "framed");
    }
}

TEST_F(Window, LaunchPCLetsTheSettingDecide) {
    // With this flag the stored setting overrules the argument: setup(false) still opens full
    // screen.
    emulator().window().platformTargetDesktop = true;
    HostState::emuFullScreenEnabled = true;
    setup(false);
    EXPECT_TRUE(windows().windowSpec().fullScreen);
    emulator().window().platformTargetDesktop = false;
    setup(false);
    // Without the flag the argument decides and is written back, turning the setting from true to
    // false.
    EXPECT_FALSE(HostState::emuFullScreenEnabled);
}

TEST_F(Window, SwitchRequestsAreTakenOnceAndStored) {
    rmstest::StoreDirectory dir;
    setup(false);
    emulator().setFullScreen(true);
    emulator().setFullScreen(true);
    emulator().setFullScreen(false);  // dropped: a switch is pending
    // The setting already changes with the request, before the window is rebuilt.
    EXPECT_TRUE(HostState::emuFullScreenEnabled);
    EXPECT_TRUE(emulator().window().screenModeChangeRequested);
    emulator().switchScreenMode();
    // Cleared by hand, because a pending mark makes setFullScreen drop the next request.
    emulator().window().screenModeChangeRequested = false;
    EXPECT_TRUE(windows().windowSpec().fullScreen);
    // Opening with false does not create a store, so this succeeds only if the switch has written
    // one. Record ids start at 1, and the byte 1 means full screen.
    auto store = rms::RecordStore::openRecordStore(u"emu_settings", false);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getRecord(1), rms::Bytes{1});

    // Back to a window through the game's facade: the byte 0 is stored over record 1.
    desktop::QBEmuUtils::setFullscreen(true);  // already so: nothing
    EXPECT_FALSE(emulator().window().screenModeChangeRequested);
    desktop::QBEmuUtils::setFullscreen(false);
    emulator().switchScreenMode();
    emulator().window().screenModeChangeRequested = false;
    EXPECT_FALSE(windows().windowSpec().fullScreen);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getRecord(1), rms::Bytes{0});
    EXPECT_EQ(windows().clientBounds().width, 800);
}

TEST_F(Window, OlderFacadeRebuildsWithoutStoringTheSetting) {
    rmstest::StoreDirectory dir;
    setup(false);
    EXPECT_FALSE(desktop::Util::getFullscreen());
    desktop::Util::setFullscreen(true);
    // The rebuild is made by another thread, so the test polls, for 200 x 5 ms or about a second
    // at the least before it gives up.
    for (int i = 0; i < 200 && !windows().windowSpec().fullScreen; ++i) base::sleepMillis(5);
    EXPECT_TRUE(windows().windowSpec().fullScreen);
    EXPECT_TRUE(desktop::Util::getFullscreen());
    EXPECT_FALSE(emulator().window().screenModeChangeRequested);
    // Opening without creating has to fail here, which shows that this path wrote no setting.
    EXPECT_THROW(rms::RecordStore::openRecordStore(u"emu_settings", false),
                 rms::RecordStoreNotFoundException);
}

TEST_F(Window, TitleAndIconSurviveARebuild) {
    rmstest::StoreDirectory dir;
    setup(false);
    desktop::QBEmuUtils::setTitle(u"Pelmar");
    auto icon = lcdui::Image::createImage(2, 2);
    auto g = icon->getGraphics();
    g->setColor(0xFF0000);
    g->fillRect(0, 0, 1, 1);
    desktop::QBEmuUtils::setFrameIcon(icon);
    drain();
    EXPECT_EQ(windows().windowSpec().title, "Pelmar");
    emulator().switchScreenMode();  // a rebuild in window mode
    EXPECT_EQ(windows().windowSpec().title, "Pelmar");
    ASSERT_TRUE(windows().icon().has_value());
    EXPECT_EQ(windows().icon()->pixel(0, 0), 0xFFFF0000u);
    // A new mutable image starts out white in MIDP, so the pixel left unpainted is opaque white.
    EXPECT_EQ(windows().icon()->pixel(1, 1), 0xFFFFFFFFu);
}

TEST_F(Window, CursorVisibilityAndImageCursor) {
    setup(false);
    drain();
    desktop::QBEmuUtils::setCursor(false);
    drain();
    // Kept to compare with later, when a repeated setCursor(false) has to leave the same cursor in
    // place.
    auto hidden = windows().currentCursor();
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->transparent);
    EXPECT_EQ(hidden->width, 16);
    desktop::QBEmuUtils::setCursor(false);  // nothing: already hidden
    drain();
    EXPECT_EQ(windows().currentCursor(), hidden);
    desktop::QBEmuUtils::setCursor(true);
    drain();
    EXPECT_TRUE(windows().currentCursor()->isDefault);

    auto picture = lcdui::Image::createImage(4, 3);
    desktop::QBEmuUtils::setCursorImage(picture, 2, 1);
    drain();
    auto custom = windows().currentCursor();
    EXPECT_EQ(custom->width, 4);
    EXPECT_EQ(custom->hotX, 2);
    EXPECT_EQ(custom->hotY, 1);
    EXPECT_FALSE(custom->transparent);
    // Hiding and showing again has to bring back the picture, not the default cursor, so the
    // picture must be remembered while the cursor is hidden.
    desktop::QBEmuUtils::setCursor(false);
    desktop::QBEmuUtils::setCursor(true);
    drain();
    EXPECT_EQ(windows().currentCursor(), custom);
}

TEST_F(HostTest, CanvasAndDisplayReportTheHost) {
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.getWidth(), 8);
    EXPECT_EQ(canvas.getHeight(), 6);
    EXPECT_EQ(canvas.getGameAction(HostConfiguration::keypadUp), lcdui::Canvas::UP);
    EXPECT_EQ(canvas.getGameAction(-4), lcdui::Canvas::RIGHT);
    EXPECT_EQ(canvas.getGameAction(-5), lcdui::Canvas::FIRE);
    // A key without a game action gives 0, also a digit key that many phones treat as up.
    EXPECT_EQ(canvas.getGameAction('2'), 0);
    HostConfiguration::keypadUp = -59;  // another key map moves the mapping with it
    EXPECT_EQ(canvas.getGameAction(-59), lcdui::Canvas::UP);
    EXPECT_EQ(canvas.getGameAction(-1), 0);
    // Put back because the key map is static and would reach into later tests.
    HostConfiguration::keypadUp = -1;
    EXPECT_TRUE(canvas.hasPointerEvents());
    EXPECT_FALSE(canvas.isShown());

    auto display = lcdui::Display::getDisplay(nullptr);
    display->setCurrent(nullptr);
    EXPECT_EQ(display->getCurrent(), nullptr);
    EXPECT_EQ(display->numColors(), 65536);
    // Two calls give two objects, so a Display cannot be recognised by identity. What must outlast
    // one, such as the task of callSerially, is kept in HostState.
    EXPECT_NE(lcdui::Display::getDisplay(nullptr), display);
}

class Counting : public base::Runnable {
  public:
    int runs = 0;
    void run() override { ++runs; }
};

TEST_F(HostTest, CallSeriallyKeepsOnlyTheLastTask) {
    auto first = std::make_shared<Counting>();
    auto second = std::make_shared<Counting>();
    auto display = lcdui::Display::getDisplay(nullptr);
    display->callSerially(first);
    display->callSerially(second);
    EXPECT_EQ(HostState::emuSerially.load(), second);
    // Neither task has run. The slot is static, so it is emptied here lest a later test serve this
    // task.
    HostState::emuSerially.store(nullptr);
}

class PlainGameCanvas : public lcdui::GameCanvas {
  public:
    // In MIDP this flag suppresses key events for the game keys.
    PlainGameCanvas() : GameCanvas(true) {}
};

TEST_F(HostTest, GameCanvasDrawsIntoTheOffscreenImage) {
    PlainGameCanvas canvas;
    auto g = canvas.getGraphics();
    // Both calls return one object, unlike MIDP, where each makes a new one; colour, clip and
    // translation therefore carry over between calls.
    EXPECT_EQ(g, canvas.getGraphics());
    g->setColor(0x0000FF);
    g->fillRect(0, 0, 8, 6);
    EXPECT_EQ(canvas.getKeyStates(), 0);
    const size_t before = windows().presentedFrames().size();
    canvas.flushGraphics(1, 1, 1, 1);  // the rectangle is ignored
    auto frames = framesSince(before);
    ASSERT_EQ(frames.size(), 1u);
    // Pixel (7, 5) lies outside the flushed 1 x 1 rectangle at (1, 1), so its blue shows that the
    // whole frame was presented.
    EXPECT_EQ(frames[0].image.pixel(7, 5) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace hosttest
