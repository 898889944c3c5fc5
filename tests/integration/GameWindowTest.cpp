// The real game executable on a private Xvfb, driven with xdotool from the
// start to its first flight, then closed like any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "emulator/core/HostFiles.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/GameScreens.h"
#include "tests/integration/WindowedSetting.h"
#include "tests/support/HangGuard.h"

namespace {

using namespace integration;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// From the sound question to a shot with a held flap: the splash (it takes
// its 6 s), the warning pages and the title, the main menu's Play, the
// career, level 1, its instructions, the shot, and the flap held down when
// this returns.
void playToTheFirstFlight(DesktopSession& session) {
    session.xdotool({"mousemove", "1000", "760"});
    pause(1500);
    session.xdotool({"key", "Return"});
    pause(7500);
    for (int i = 0; i < 4; ++i) {
        session.xdotool({"key", "Return"});
        pause(700);
    }
    pause(800);
    for (const char* key : {"Return", "Return", "Down", "Return"}) {
        session.xdotool({"key", key});
        pause(900);
    }
    pause(1000);
    session.xdotool({"key", "Return"});  // the instructions are read
    pause(1200);
    session.xdotool({"key", "Return"});  // fire
    pause(200);
    session.xdotool({"keydown", "Return"});
    pause(400);
}

void expectClosedWithZeroAndSaved(DesktopSession& session, unsigned long window) {
    session.close(window);
    const auto code = session.waitForExit(5000);
    ASSERT_TRUE(code);
    EXPECT_EQ(0, *code);
    EXPECT_TRUE(std::filesystem::exists(session.folder() + "/rms.dat"));
    EXPECT_GT(std::filesystem::file_size(session.folder() + "/rms.dat"), 100u);
}

// Whether the screen shows within the timeout.
bool showsWithin(DesktopSession& session, unsigned long window, const ScreenText& screen,
                 int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!screen.shownOn(session.shoot(window))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pause(50);
    }
    return true;
}

// Waits for the screen, then captures it four times 100 ms apart: the text
// must be there in every capture, not only in the frame after the key.
void expectStaysOnScreen(DesktopSession& session, unsigned long window, const ScreenText& screen,
                         int timeoutMs = 8000) {
    if (!showsWithin(session, window, screen, timeoutMs)) {
        session.keepShot(std::string(screen.name) + "-never");
        FAIL() << screen.name << " never showed: " << describe(session.shoot(window));
    }
    for (int capture = 1; capture <= 4; ++capture) {
        pause(100);
        const Screenshot shot = session.shoot(window);
        session.keepShot(std::string(screen.name) + "-" + std::to_string(capture));
        EXPECT_TRUE(screen.shownOn(shot))
            << screen.name << ", capture " << capture << ": " << describe(shot);
    }
}

void press(DesktopSession& session, const char* key) {
    session.xdotool({"key", key});
}

// The game executable in a framed window, the pointer out of its way; 0 when
// no window came.
unsigned long startTheGameInAWindow(
    DesktopSession& session,
    DesktopSession::StandardOutput output = DesktopSession::StandardOutput::Captured) {
    storeWindowedSetting(session.folder());
    session.startProgram(ZAVROSK_EXE, {}, output);
    const unsigned long window = session.window(10000);
    if (window) session.xdotool({"mousemove", "1000", "760"});
    return window;
}

// A new player from the sound question to a first flight: every screen with
// text keeps showing it while it waits for the next key, the game's own
// screens (the level menu and the level's briefing) among them.
TEST(GameWindow, ANewPlayerSeesEveryScreenOnTheWayToTheFirstFlight) {
    DesktopSession session(1024, 768);
    const unsigned long window = startTheGameInAWindow(session);
    ASSERT_NE(0u, window);
    expectStaysOnScreen(session, window, SOUND_QUESTION, 10000);
    press(session, "Return");
    // The splash takes its 6 s; each Return then turns a warning page, and
    // the one after the last page ends the title.
    expectStaysOnScreen(session, window, WARNING, 12000);
    for (int page = 0; page < 8 && WARNING.shownOn(session.shoot(window)); ++page) {
        press(session, "Return");
        pause(900);
    }
    press(session, "Return");
    expectStaysOnScreen(session, window, MAIN_MENU);
    press(session, "Return");  // Play
    expectStaysOnScreen(session, window, SELECT_MODE);
    press(session, "Return");  // the career
    expectStaysOnScreen(session, window, LEVEL_MENU);
    press(session, "Down");
    pause(300);
    press(session, "Return");  // the first level
    expectStaysOnScreen(session, window, BRIEFING);
    press(session, "Return");  // the briefing is read
    pause(1200);
    // The first flight stops at once for the help box about the target
    // ball, unless the shot is so flat that it lands at once: then the
    // analysis, the results and What next? come, and the level is flown again,
    // fired a little later in the cannon's sweep each time (it swings up and
    // down in about 6.4 s), so a loaded machine's steady lag cannot make every
    // shot a flat one.
    bool helpShown = false;
    const int shots = 6;
    for (int shot = 0; shot < shots && !helpShown; ++shot) {
        press(session, "Return");  // fire
        expectStaysOnScreen(session, window, FLIGHT_BOX);
        helpShown = session.shoot(window).at(100, 300) == 0xA40000;
        pause(700);  // a box takes keys after its first second
        press(session, "Return");
        if (helpShown) break;
        expectStaysOnScreen(session, window, RESULTS);
        press(session, "Return");
        expectStaysOnScreen(session, window, WHAT_NEXT);
        press(session, "Return");  // "Fly again"
        expectStaysOnScreen(session, window, BRIEFING);
        press(session, "Return");
        pause(1200 + 900 * (shot + 1));
    }
    ASSERT_TRUE(helpShown) << shots << " shots in a row landed at once";
    pause(200);
    session.xdotool({"keydown", "Return"});
    pause(400);
    // The morning sky of the first level fills the top of the frame, above
    // any help box: blue over red, at every sample.
    const Screenshot flight = session.shoot(window);
    session.keepShot("flight");
    ASSERT_GE(flight.width, 800);
    ASSERT_GE(flight.height, 600);
    for (int x = 300; x < 800; x += 100) {
        const uint32_t sky = flight.at(x, 70);
        EXPECT_GT(channel(sky, 0), channel(sky, 16)) << std::hex << sky << " at " << x;
    }
    session.xdotool({"keyup", "Return"});
    expectClosedWithZeroAndSaved(session, window);
}

// Started without a standard output, as some desktop launchers and service
// managers start programs: the game shows its screens as ever, and the
// window's close ends it with 0 and its save whole.
TEST(GameWindow, WithoutAStandardOutputTheGameShowsItsScreensAndCloses) {
    DesktopSession session(1024, 768);
    const unsigned long window =
        startTheGameInAWindow(session, DesktopSession::StandardOutput::Closed);
    ASSERT_NE(0u, window);
    expectStaysOnScreen(session, window, SOUND_QUESTION, 10000);
    expectClosedWithZeroAndSaved(session, window);
    EXPECT_EQ(session.output(), "");  // nothing went wrong on the error stream
}

// The game's own frame is its off-screen image, which only the handset
// keyboard's screenshot key writes out; the PC keyboard of the game
// executable has no such key. So the same game runs on the generic launcher
// with the game's canvas, is paused mid-flight (the window then keeps the
// frame), and its screenshot is compared with the window's, pixel for pixel.
TEST(GameWindow, TheWindowShowsTheGamesOwnFramePixelForPixel) {
    DesktopSession session(1024, 768);
    session.startProgram(LAUNCH_EXE,
                         {"-canvas", "800", "600", "-zoom", "1", "-MIDletClass", "Zavrosk"});
    const unsigned long window = session.window(10000);
    ASSERT_NE(0u, window);
    playToTheFirstFlight(session);
    session.xdotool({"key", "p"});
    session.xdotool({"keyup", "Return"});
    pause(300);
    session.xdotool({"key", "h"});
    const std::string shotFile = session.folder() + "/Screenshots/shot_00.png";
    for (int waited = 0; waited < 100 && !std::filesystem::exists(shotFile); ++waited) pause(50);
    ASSERT_TRUE(std::filesystem::exists(shotFile)) << session.output();
    const Screenshot shown = session.shoot(window);

    const auto bytes = core::HostFiles::loadFileFromDisk(shotFile);
    ASSERT_TRUE(bytes) << shotFile;
    const auto own = lcdui::Image::createImage(*bytes, 0, static_cast<int32_t>(bytes->size()));
    ASSERT_EQ(800, own->getWidth());
    ASSERT_EQ(600, own->getHeight());
    std::vector<int32_t> frame(800 * 600);
    own->getRGB(frame, 0, 800, 0, 0, 800, 600);
    ASSERT_GE(shown.width, 800);
    ASSERT_GE(shown.height, 600);
    int mismatches = 0;
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            const uint32_t expected = static_cast<uint32_t>(frame[size_t(y) * 800 + x]) & 0xFFFFFF;
            colours.insert(expected);
            if (shown.at(x, y) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << shown.at(x, y)
                              << " instead of " << expected;
        }
    }
    EXPECT_EQ(0, mismatches);
    // A picture of the game, not an empty or one-colour frame.
    EXPECT_GT(colours.size(), 50u);

    session.xdotool({"key", "p"});
    expectClosedWithZeroAndSaved(session, window);
}

// The game played with sound to a flight and back to the main menu, then
// ended with "Exit game?": the window goes at once and the process soon after.
TEST(GameWindow, ExitGameAfterAFlightTakesTheWindowAwayAtOnce) {
    DesktopSession session(1024, 768);
    const unsigned long window = startTheGameInAWindow(session);
    ASSERT_NE(0u, window);
    ASSERT_TRUE(showsWithin(session, window, SOUND_QUESTION, 10000));
    press(session, "Return");  // sound on
    ASSERT_TRUE(showsWithin(session, window, WARNING, 12000));
    for (int page = 0; page < 8 && WARNING.shownOn(session.shoot(window)); ++page) {
        press(session, "Return");
        pause(900);
    }
    press(session, "Return");
    ASSERT_TRUE(showsWithin(session, window, MAIN_MENU, 8000));
    press(session, "Return");  // Play
    ASSERT_TRUE(showsWithin(session, window, SELECT_MODE, 8000));
    press(session, "Return");  // the career
    ASSERT_TRUE(showsWithin(session, window, LEVEL_MENU, 8000));
    press(session, "Down");
    pause(300);
    press(session, "Return");  // the first level
    ASSERT_TRUE(showsWithin(session, window, BRIEFING, 8000));
    press(session, "Return");
    pause(1200);
    press(session, "Return");  // fire
    ASSERT_TRUE(showsWithin(session, window, FLIGHT_BOX, 8000));
    pause(1200);  // a box takes keys after its first second
    press(session, "Return");
    session.xdotool({"keydown", "Return"});  // flap
    pause(1500);
    session.xdotool({"keyup", "Return"});
    // Back to the main menu from wherever the flight has got to: Menu leaves
    // a flight, a box gives way to the next screen, What next? has Menu too.
    for (int step = 0; step < 8 && !MAIN_MENU.shownOn(session.shoot(window)); ++step) {
        const Screenshot shot = session.shoot(window);
        press(session, FLIGHT_BOX.shownOn(shot) || RESULTS.shownOn(shot) ? "Return" : "Escape");
        pause(1500);
    }
    ASSERT_TRUE(showsWithin(session, window, MAIN_MENU, 8000)) << describe(session.shoot(window));
    pause(500);
    // The menu may let a key go by while it settles: Esc again until the
    // question shows (Esc on the question would answer No, so only after a wait).
    for (int attempt = 0; attempt < 3 && !EXIT_QUESTION.shownOn(session.shoot(window)); ++attempt) {
        press(session, "Escape");
        showsWithin(session, window, EXIT_QUESTION, 3000);
    }
    session.keepShot("exit-question");
    ASSERT_TRUE(EXIT_QUESTION.shownOn(session.shoot(window))) << describe(session.shoot(window));
    pause(500);

    const auto answered = std::chrono::steady_clock::now();
    press(session, "Return");  // Yes
    const auto windowGuard = answered + testsupport::hangGuard(std::chrono::milliseconds(1000));
    while (session.viewable(window) && std::chrono::steady_clock::now() < windowGuard) pause(10);
    const bool stayed = session.viewable(window);
    const auto windowGone = std::chrono::steady_clock::now();
    const auto code = session.waitForExit(testsupport::hangGuardMs(3000));
    const auto ended = std::chrono::steady_clock::now();
    const auto ms = [answered](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - answered).count();
    };
    EXPECT_FALSE(stayed) << "the window was still there " << ms(windowGone)
                         << " ms after the answer";
    ASSERT_TRUE(code) << "the process did not end within " << ms(ended) << " ms";
    EXPECT_EQ(0, *code);
}

}  // namespace
