// The real executables on a private Xvfb, driven with xdotool: window size and
// place, keys in both keyboard modes, the full-screen switch and its stored
// setting, screenshots of what the application painted, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "apps/testapps/TestApplications.h"
#include "emulator/profile/rms/RecordStore.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/HostActivityWatch.h"
#include "tests/support/HangGuard.h"

namespace integration {
namespace {

// The host setting as the session folder's rms.dat holds it: none when absent.
std::optional<rms::Bytes> storedSetting(const DesktopSession& session) {
    // The store calls take no path, so the working directory decides whose rms.dat is read. It is
    // changed for the whole test process and put back before returning.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(session.folder());
    std::optional<rms::Bytes> record;
    // This function is polled in a loop, so whatever the load prints is captured and thrown away.
    // GoogleTest allows one stdout capture at a time, so it has to end before the next call.
    testing::internal::CaptureStdout();
    rms::RecordStore::emuLoadRMS();
    // A store that does not exist yet is an ordinary answer here: the exception is swallowed and
    // the result stays empty. Record ids start at 1, so this reads the first record added.
    try {
        record = rms::RecordStore::openRecordStore(u"emu_settings", false)->getRecord(1);
    } catch (const rms::RecordStoreNotFoundException&) {
    }
    testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    return record;
}

// Call this before the host starts and once per folder: addRecord appends, so the value becomes
// record 1, the one storedSetting reads, only in a store that has held no record. The tests use 0
// for the window and 1 for full screen.
void storeSetting(const DesktopSession& session, int8_t value) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(session.folder());
    rms::RecordStore::emuLoadRMS();
    rms::RecordStore::openRecordStore(u"emu_settings", true)->addRecord({value}, 0, 1);
    std::filesystem::current_path(previous);
}

// Lines of the probe's key reports, in order.
std::vector<std::string> keyLines(const DesktopSession& session) {
    std::vector<std::string> keys;
    for (const std::string& line : session.outputLines()) {
        // A prefix test: rfind with position 0 can match only at the start of the line. Presses,
        // releases and any other report beginning with "key" are kept, so an unexpected kind of
        // report fails the exact comparisons in the tests.
        if (line.rfind("key", 0) == 0) keys.push_back(line);
    }
    return keys;
}

// Waits until the probe has reported this many key lines.
bool waitForKeyLines(const DesktopSession& session, size_t count) {
    // 250 tries 20 ms apart give about 5 s. More lines than asked for also count as success; the
    // caller's comparison of the whole list catches the surplus.
    for (int i = 0; i < 250; ++i) {
        if (keyLines(session).size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void expectGeometry(const Geometry& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    EXPECT_EQ(g.x, x);
    EXPECT_EQ(g.y, y);
    EXPECT_EQ(g.width, w);
    EXPECT_EQ(g.height, h);
}

// Every canvas pixel of the probe's pattern, at the top-left corner of the shot.
void expectProbePattern(const Screenshot& shot, int32_t width, int32_t height) {
    // The shot may be larger than the canvas, as with the 1024 x 768 full-screen window, but a
    // smaller one would be read out of its bounds. A failure here returns from this helper only,
    // and the calling test goes on.
    ASSERT_GE(shot.width, width);
    ASSERT_GE(shot.height, height);
    int mismatches = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The && counts a pixel only when it differs, and only the first five are printed; a
            // wholly wrong 800 x 600 frame would otherwise report 480,000 failures.
            if (shot.at(x, y) != testapps::probePatternAt(x, y) && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << shot.at(x, y)
                              << " instead of " << testapps::probePatternAt(x, y);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The window a switch to full screen made, once it covers the 1024 x 768
// screen (there is no 800 x 600 mode on it, so the canvas sits top-left);
// the switch rebuilds the window, so it is looked up again each time.
unsigned long waitForWindowCoveringTheScreen(DesktopSession& session) {
    unsigned long full = 0;
    Geometry g;
    // At most 200 rounds with 50 ms of sleep each, so 10 s plus the time of the queries. Width and
    // x are enough to tell the covering window from the centred one at x 112; the check after the
    // loop covers y and height.
    for (int i = 0; i < 200 && !(g.width == 1024 && g.x == 0); ++i) {
        full = session.window();
        g = session.geometry(full);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    expectGeometry(g, 0, 0, 1024, 768);
    return full;
}

// Starts the game's host in its centred 800 x 600 window, the pointer over it.
void startWindowedGameHost(DesktopSession& session) {
    // The setting has to be in the folder before the start, because without one the host opens in
    // full screen.
    storeSetting(session, 0);
    session.start({"--launch-pc"});
    // A fatal failure leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    // Centred on the 1024 x 768 screen: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
    expectGeometry(session.waitForGeometry(window, {112, 84, 800, 600}), 112, 84, 800, 600);
    session.xdotool({"mousemove", "400", "300"});
}

// The fixture holds nothing and only names the suite. Each test makes its own DesktopSession, so
// no window, process or stored setting passes from one test to the next.
class HostWindow : public testing::Test {};

TEST_F(HostWindow, FramedWindowIsTheCanvasAtTheZoomCentred) {
    struct Case {
        std::vector<std::string> args;
        Geometry expected;
    };
    // With no -zoom the canvas is doubled to 1600 x 1200, more than the screen holds. It is still
    // centred, not moved to the corner: (1024 - 1600) / 2 = -288 and (768 - 1200) / 2 = -216.
    for (const Case& c :
         {Case{{"-zoom", "1"}, {112, 84, 800, 600}}, Case{{}, {-288, -216, 1600, 1200}}}) {
        DesktopSession session(1024, 768);
        std::vector<std::string> args = {"-MIDletClass", "HostProbe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        session.start(args);
        ASSERT_TRUE(session.waitForLine("painted"));
        unsigned long window = session.window();
        ASSERT_NE(window, 0u);
        Geometry g = session.waitForGeometry(window, c.expected);
        expectGeometry(g, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(HostWindow, ScreenshotShowsThePaintedFramePixelExact) {
    // With OpenGL the accelerated renderer presents; a display without it
    // leaves the software renderer.
    for (const std::vector<std::string>& server :
         {std::vector<std::string>{}, std::vector<std::string>{"-extension", "GLX"}}) {
        SCOPED_TRACE(server.empty() ? "with OpenGL" : "without OpenGL");
        // The extra arguments belong to the X server, so each renderer needs a session of its own.
        DesktopSession session(1024, 768, server);
        session.start({"-MIDletClass", "HostProbe", "-zoom", "1"});
        ASSERT_TRUE(session.waitForLine("painted"));
        unsigned long window = session.window();
        ASSERT_NE(window, 0u);
        expectProbePattern(session.shoot(window), 800, 600);
    }
}

TEST_F(HostWindow, ThreeDOptionShowsTheFrameThroughOpenGL) {
    DesktopSession session(1024, 768);
    session.start({"-3d", "-canvas", "320", "240", "-zoom", "1", "-MIDletClass", "GLProbe"});
    ASSERT_TRUE(session.waitForLine("painted through OpenGL")) << session.output();
    unsigned long window = session.window();
    ASSERT_NE(window, 0u);
    expectGeometry(session.waitForGeometry(window, {352, 264, 320, 240}), 352, 264, 320, 240);
    const Screenshot shot = session.shoot(window);
    ASSERT_GE(shot.width, 320);
    // Colour bytes c reach the display as c / 256 of full scale.
    const auto stored = [](uint32_t rgb) {
        uint32_t out = 0;
        // Adding 128 before the division rounds to the nearest step, which lowers bytes above 128
        // by one and leaves the others alone. For 0xE0, (224 * 255 + 128) / 256 = 223, or 0xDF;
        // for 0x20 it gives 32 again. So 0xE0E8F0 is expected as 0xDFE7EF.
        for (int shift : {16, 8, 0}) out |= ((rgb >> shift & 255) * 255 + 128) / 256 << shift;
        return out;
    };
    EXPECT_EQ(shot.at(300, 5), stored(0xE0E8F0));     // background fill
    EXPECT_EQ(shot.at(30, 30), stored(0xD02020));     // first strip
    EXPECT_EQ(shot.at(10, 50), 0u);                   // the outline's left edge
    // Compared without stored(): the image's 0xFF arrives as 0xFF, where the same byte in a drawn
    // colour would come out as 0xFE.
    EXPECT_EQ(shot.at(20 + 32, 150 + 1), 0xFF8000u);  // the image's top rows, as uploaded
}

TEST_F(HostWindow, ThreeDOptionRendersAndPicksTheArchiveScene) {
    DesktopSession session(1024, 768);
    session.start({"-3d", "-canvas", "320", "240", "-zoom", "1", "-MIDletClass", "SceneProbe"});
    // This pick is awaited as the last of the four, so the lines read once below must already hold
    // the other three.
    ASSERT_TRUE(session.waitForLine("picked nothing at 20,220")) << session.output();
    // The nearest square wins where two overlap; the background hides nothing.
    const auto lines = session.outputLines();
    const auto picked = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(picked("picked 20 at 160,130")) << session.output();
    EXPECT_TRUE(picked("picked 10 at 100,80")) << session.output();
    EXPECT_TRUE(picked("picked 30 at 240,70")) << session.output();

    unsigned long window = session.window();
    ASSERT_NE(window, 0u);
    expectGeometry(session.waitForGeometry(window, {352, 264, 320, 240}), 352, 264, 320, 240);
    struct Expected {
        int32_t x, y;
        uint32_t rgb;
        const char* what;
    };
    // The HUD drawn after the scene, in every frame: 0xFFCC00 as GL stores it.
    for (int capture = 0; capture < 3; ++capture) {
        // Each round takes a new shot, so a HUD that flickers, present in one frame and gone in
        // the next, has three chances to be caught.
        const Screenshot frame = session.shoot(window);
        for (const Expected& e : {Expected{160, 234, 0xFECB00, "the HUD bar"},
                                  Expected{5, 239, 0xFECB00, "the HUD bar"},
                                  Expected{20, 220, 0x203040, "the background above the HUD"},
                                  Expected{100, 80, 0xD02020, "the red square under the HUD"}}) {
            EXPECT_EQ(frame.at(e.x, e.y), e.rgb)
                << e.what << " at " << e.x << "," << e.y << " in capture " << capture;
        }
    }
    const Screenshot shot = session.shoot(window);
    ASSERT_GE(shot.width, 320);
    ASSERT_GE(shot.height, 240);
    // The colours agree with the picks above: 160,130 picked 20 and is green, 100,80 picked 10 and
    // is red, 240,70 picked 30 and is blue, and 20,220 picked nothing and shows the background.
    for (const Expected& e : {Expected{100, 80, 0xD02020, "the red square alone"},
                              Expected{160, 130, 0x20B040, "the green square over the red"},
                              Expected{240, 100, 0x20B040, "the green square over the blue"},
                              Expected{240, 70, 0x3060FF, "the lit blue square"},
                              Expected{20, 220, 0x203040, "the background"},
                              Expected{300, 20, 0x203040, "the background"}}) {
        EXPECT_EQ(shot.at(e.x, e.y), e.rgb) << e.what << " at " << e.x << "," << e.y;
    }
    // Each square's edges, one pixel in and one out, where the projection puts them.
    for (const Expected& e :
         {Expected{81, 100, 0xD02020, "red left edge"}, Expected{79, 100, 0x203040, "outside red"},
          Expected{242, 150, 0x20B040, "green right edge"},
          Expected{244, 150, 0x203040, "outside green"},
          Expected{220, 51, 0x3060FF, "blue top edge"},
          Expected{220, 48, 0x203040, "above blue"}}) {
        // The pixels on the boundary itself are left out: red is sampled at x 81 and 79 but not
        // 80, green at 242 and 244 but not 243, blue at y 51 and 48 but not 49 or 50.
        EXPECT_EQ(shot.at(e.x, e.y), e.rgb) << e.what << " at " << e.x << "," << e.y;
    }

    std::optional<int> code;
    // A close may go unseen, so it is sent up to five times with a wait of up to 1 s after each.
    // The loop stops as soon as there is an exit code.
    for (int attempt = 0; attempt < 5 && !code; ++attempt) {
        session.close(window);
        code = session.waitForExit(1000);
    }
    // Comparing optionals makes a process that never ended fail here too, without reading an empty
    // value.
    EXPECT_EQ(code, std::optional<int>(0)) << session.output();
}

TEST_F(HostWindow, WithoutTheThreeDOptionTheSceneProbeDrawsOnlyItsTwoDimensionalFill) {
    DesktopSession session(1024, 768);
    session.start({"-canvas", "320", "240", "-zoom", "1", "-MIDletClass", "SceneProbe"});
    ASSERT_TRUE(session.waitForLine("no OpenGL path: nothing 3D drawn")) << session.output();
    unsigned long window = session.window();
    ASSERT_NE(window, 0u);
    expectGeometry(session.waitForGeometry(window, {352, 264, 320, 240}), 352, 264, 320, 240);
    const Screenshot shot = session.shoot(window);
    // In the 3D test these points are red, green and background. One grey at all three shows that
    // neither the squares nor the scene's background were drawn.
    for (const auto& [x, y] : {std::pair{100, 80}, std::pair{160, 130}, std::pair{20, 220}}) {
        EXPECT_EQ(shot.at(x, y), 0x808080u) << x << "," << y;
    }
}

TEST_F(HostWindow, ZoomTwoShowsEveryCanvasPixelAsATwoByTwoBlock) {
    // The screen is large enough for the whole doubled canvas, so every pixel of it can be
    // captured: (1700 - 1600) / 2 = 50 and (1300 - 1200) / 2 = 50.
    DesktopSession session(1700, 1300);
    session.start({"-MIDletClass", "HostProbe"});
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    expectGeometry(session.waitForGeometry(window, {50, 50, 1600, 1200}), 50, 50, 1600, 1200);
    Screenshot shot = session.shoot(window);
    ASSERT_EQ(shot.width, 1600);
    ASSERT_EQ(shot.height, 1200);
    int mismatches = 0;
    for (int32_t y = 0; y < 1200; ++y) {
        for (int32_t x = 0; x < 1600; ++x) {
            // Integer division maps each block to its canvas pixel: window columns 6 and 7 both
            // give canvas column 3, and likewise for rows.
            if (shot.at(x, y) != testapps::probePatternAt(x / 2, y / 2) && ++mismatches <= 5) {
                ADD_FAILURE() << "window pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(HostWindow, HandsetKeysReachTheCanvas) {
    DesktopSession session(1024, 768);
    session.start({"-MIDletClass", "HostProbe", "-zoom", "1"});
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    session.xdotool({"mousemove", "400", "300"});
    // Ten keys go out here, but "a" has no handset code and must leave no report. With Left and
    // Down below, eleven keys report, which makes the 22 lines expected. Both "x" and Next give
    // -7.
    session.xdotool({"key", "Return", "Up", "c", "v", "z", "x", "Next", "5", "KP_7", "a"});
    // Left is held past the start of the server's auto-repeat and must still give a single press
    // and a single release.
    session.xdotool({"keydown", "Left"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // long enough to auto-repeat
    session.xdotool({"keyup", "Left"});
    // Down marks the end: reports come in order, so once its release is seen, any repeat of Left
    // would already be in the list.
    session.xdotool({"key", "Down"});
    ASSERT_TRUE(session.waitForLine("keyReleased -2"));
    EXPECT_EQ(keyLines(session),
              (std::vector<std::string>{
                  "keyPressed -5", "keyReleased -5", "keyPressed -1", "keyReleased -1",
                  "keyPressed 42", "keyReleased 42", "keyPressed 35", "keyReleased 35",
                  "keyPressed -6", "keyReleased -6", "keyPressed -7", "keyReleased -7",
                  "keyPressed -7", "keyReleased -7", "keyPressed 53", "keyReleased 53",
                  "keyPressed 55", "keyReleased 55", "keyPressed -3", "keyReleased -3",
                  "keyPressed -2", "keyReleased -2"}));
    (void)window;
}

TEST_F(HostWindow, PcKeysReachTheCanvas) {
    DesktopSession session(1024, 768);
    session.start({"-MIDletClass", "HostProbe", "-zoom", "1", "-keymap", "PC"});
    ASSERT_TRUE(session.waitForLine("painted"));
    session.window();
    session.xdotool({"mousemove", "400", "300"});
    session.xdotool({"key", "a", "s", "Escape", "space", "F1", "BackSpace", "Delete", "Return"});
    // Eight keys with a press and a release each. Waiting for the last line's text would stop too
    // early, because space reports the same -5 as Return.
    ASSERT_TRUE(waitForKeyLines(session, 16));
    EXPECT_EQ(keyLines(session),
              (std::vector<std::string>{
                  "keyPressed 65", "keyReleased 65", "keyPressed 83", "keyReleased 83",
                  "keyPressed -6", "keyReleased -6", "keyPressed -5", "keyReleased -5",
                  "keyPressed 112", "keyReleased 112", "keyPressed 8", "keyReleased 8",
                  "keyPressed 127", "keyReleased 127", "keyPressed -5", "keyReleased -5"}));
}

TEST_F(HostWindow, F11SwitchesOnceAndTheNextStartHonoursIt) {
    DesktopSession session(1024, 768);
    ASSERT_NO_FATAL_FAILURE(startWindowedGameHost(session));
    session.xdotool({"key", "F11"});
    ASSERT_TRUE(session.waitForLine("keyReleased 122"));
    waitForWindowCoveringTheScreen(session);
    const auto keys = keyLines(session);
    // 122 is F11, as 112 is F1 in the PC key test. The press is taken for the switch and must not
    // reach the canvas; the release does, once.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "keyPressed 122"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "keyReleased 122"), 1);
    // The setting may be written after the key release is reported, so it is polled for about 2 s.
    // While there is no store the empty optional differs from 1 and the loop goes on.
    for (int i = 0; i < 100 && storedSetting(session) != rms::Bytes{1}; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(storedSetting(session), rms::Bytes{1});

    // A close sent while the new window is still settling can go unseen; a
    // person clicks again, and so does this test.
    std::optional<int> code;
    for (int attempt = 0; attempt < 5 && !code; ++attempt) {
        // The window is looked up on every attempt because the switch has replaced the one the
        // test began with.
        session.close(session.window());
        code = session.waitForExit(1000);
    }
    ASSERT_EQ(code, std::optional<int>(0)) << session.output();
    // The same session keeps the same folder, and nothing is stored by the test in between, so
    // only the setting saved by F11 can make this start full screen.
    session.start({"--launch-pc"});
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    expectGeometry(session.waitForGeometry(window, {0, 0, 1024, 768}), 0, 0, 1024, 768);
}

TEST_F(HostWindow, HeldF11SwitchesOnceHoweverLongItIsHeld) {
    DesktopSession session(1024, 768);
    ASSERT_NO_FATAL_FAILURE(startWindowedGameHost(session));

    // Held long enough for the server's auto-repeat to press it many times
    // over, across the window rebuild the first press causes.
    HostActivityWatch watch(session.display(), session.folder());
    // The watch is already running when the key goes down. The first window was mapped before it
    // began and is not counted, so a count of 1 below means one rebuild.
    session.xdotool({"keydown", "F11"});
    watch.watchFor(std::chrono::milliseconds(2000));
    session.xdotool({"keyup", "F11"});
    ASSERT_TRUE(session.waitForLine("keyReleased 122"));
    // Another second after the release, so that a late rebuild or a late write is still counted.
    watch.watchFor(std::chrono::milliseconds(1000));

    EXPECT_EQ(watch.windowsMapped(), 1u) << "window rebuilds";
    EXPECT_EQ(watch.settingsFileRewrites(), 1u);
    EXPECT_EQ(storedSetting(session), rms::Bytes{1});
    const auto keys = keyLines(session);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "keyPressed 122"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "keyReleased 122"), 1);
}

TEST_F(HostWindow, ClosingEndsTheProcessWhileTheGameThreadWaitsInARepaint) {
    DesktopSession session(1024, 768);
    session.start({"-MIDletClass", "HostProbe", "-zoom", "1"});
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    session.close(window);
    // The probe's destroyApp joins its game thread, which may be waiting for
    // the window thread to present. Whichever thread ends the process first
    // (the host thread after its closing lines, the window thread after the
    // close), it ends with 0 and no abort.
    std::optional<int> code = session.waitForExit(testsupport::hangGuardMs(5000));
    // Fatal, because the next line reads the value, which is there only if the process ended in
    // time.
    ASSERT_TRUE(code.has_value()) << "the process did not end";
    EXPECT_EQ(*code, 0) << session.output();
}

TEST_F(HostWindow, UnmapAndMapPauseAndRestartTheApplication) {
    DesktopSession session(1024, 768);
    session.start({"-MIDletClass", "HostProbe", "-zoom", "1"});
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    auto pauses = [&] {
        auto lines = session.outputLines();
        return std::count(lines.begin(), lines.end(), "pauseApp");
    };
    // Counted before the cycle, since the start-up may have brought pauses of its own. One unmap
    // and map together are expected to add two.
    const auto before = pauses();
    session.xdotool({"windowunmap", std::to_string(window)});
    session.xdotool({"windowmap", std::to_string(window)});
    for (int i = 0; i < 100 && pauses() < before + 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(pauses(), before + 2);
    auto lines = session.outputLines();
    // Each pause must be followed directly by a restart. Writing i + 1 < size() keeps the
    // lookahead in range and, unlike size() - 1, does not wrap round on an empty list.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "pauseApp") {
            EXPECT_EQ(lines[i + 1], "startApp");
        }
    }
}

// The pointer hovers over menus as it moves; a window that is mapped again
// under a pointer that stays put must not move the hover.
TEST_F(HostWindow, OnlyAPointerThatMovesReachesTheCanvasAsAMove) {
    DesktopSession session(1024, 768);
    session.start({"-MIDletClass", "HostProbe", "-zoom", "1"});
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    const auto count = [&](const std::string& prefix) {
        const auto lines = session.outputLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // Running out of time is not a failure here: the count reached is returned and the caller
    // decides what it means.
    const auto waitFor = [&](const std::string& prefix, long wanted) {
        for (int i = 0; i < 250 && count(prefix) < wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return count(prefix);
    };
    // Waits for the line to be the newest one, not merely present, so no later report has followed
    // it. back() needs some output, which the wait for "painted" has ensured.
    const auto settleOn = [&](const std::string& line) {
        for (int i = 0; i < 250 && session.outputLines().back() != line; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return session.outputLines().back();
    };
    const Geometry g = session.geometry(window);
    // xdotool takes screen coordinates while the probe reports canvas ones, hence the window's
    // origin is added. The first move makes sure the second really changes the position, wherever
    // the pointer was before.
    session.xdotool({"mousemove", std::to_string(g.x + 10), std::to_string(g.y + 10)});
    session.xdotool({"mousemove", std::to_string(g.x + 400), std::to_string(g.y + 300)});
    ASSERT_EQ("pointerDragged 400 300", settleOn("pointerDragged 400 300"));
    const auto moves = count("pointerDragged ");
    const auto pauses = count("pauseApp");
    for (int i = 0; i < 3; ++i) {
        session.xdotool({"windowunmap", std::to_string(window)});
        session.xdotool({"windowmap", std::to_string(window)});
    }
    // Three cycles with two pauses each.
    waitFor("pauseApp", pauses + 6);
    // No report is the result wanted, so there is no line to wait for; the pause gives a stray
    // move time to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(moves, count("pointerDragged ")) << session.output();
    // The counter-check: a move of a single pixel must still arrive, and exactly once, or the
    // silence above would prove nothing.
    session.xdotool({"mousemove", std::to_string(g.x + 401), std::to_string(g.y + 300)});
    EXPECT_EQ("pointerDragged 401 300", settleOn("pointerDragged 401 300"));
    EXPECT_EQ(moves + 1, count("pointerDragged "));
}

// The count in the probe's last "frames N" report; 0 before the first.
int64_t framesReported(const DesktopSession& session) {
    int64_t frames = 0;
    for (const std::string& line : session.outputLines()) {
        // Later reports overwrite earlier ones, so the last wins. The prefix with its space is
        // seven characters, so "frames 57" gives 57.
        if (line.rfind("frames ", 0) == 0) frames = std::stoll(line.substr(7));
    }
    return frames;
}

bool waitForFrames(const DesktopSession& session, int64_t frames, int timeoutMs) {
    // Only the sleeps are counted, so the real wait is somewhat longer than timeoutMs; 5000 means
    // 250 checks.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (framesReported(session) >= frames) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(HostWindow, FullScreenKeepsPresentingThroughAStormOfMapsAndUnmaps) {
    DesktopSession session(1024, 768);
    session.start({"-MIDletClass", "CountingProbe", "-canvas", "320", "240", "-zoom", "1"});
    // Ten frames first, so that the probe is known to be presenting before the switch to full
    // screen.
    ASSERT_TRUE(waitForFrames(session, 10, 5000)) << session.output();
    session.xdotool({"key", "f"});
    const unsigned long full = waitForWindowCoveringTheScreen(session);

    // SDL reworks a full-screen window at every one of these, which takes it
    // a good part of a second per cycle; the frames must go on meanwhile.
    const int64_t before = framesReported(session);
    std::vector<std::string> storm;
    for (int i = 0; i < 150; ++i) {
        // All 300 commands go into one xdotool call, so they follow one another without a process
        // start between them. Each pair ends with a map, which leaves the window shown after the
        // storm.
        for (const char* command : {"windowunmap", "windowmap"}) {
            storm.push_back(command);
            storm.push_back(std::to_string(full));
        }
    }
    session.xdotool(storm);
    EXPECT_TRUE(waitForFrames(session, before + 30, 8000))
        << "frames before the storm: " << before << ", since: " << framesReported(session);
}

TEST_F(HostWindow, FullScreenSwitchesToAnOfferedMode) {
    // The screen is exactly the canvas size, so the full-screen window and the canvas cover the
    // same 800 x 600 pixels.
    DesktopSession session(800, 600);
    session.start({"--launch-pc"});  // no setting stored: full screen
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    expectGeometry(session.waitForGeometry(window, {0, 0, 800, 600}), 0, 0, 800, 600);
    expectProbePattern(session.shoot(window), 800, 600);
}

TEST_F(HostWindow, FullScreenWithoutTheModeKeepsTheCanvasTopLeft) {
    DesktopSession session(1024, 768);
    session.start({"--launch-pc"});
    ASSERT_TRUE(session.waitForLine("painted"));
    unsigned long window = session.window();
    expectGeometry(session.waitForGeometry(window, {0, 0, 1024, 768}), 0, 0, 1024, 768);
    Screenshot shot = session.shoot(window);
    // The pattern must start at the window's corner; a centred canvas would start at 112,84 and
    // fail here.
    expectProbePattern(shot, 800, 600);
    EXPECT_EQ(shot.at(900, 700), 0u);  // outside the canvas
}

}  // namespace
}  // namespace integration
