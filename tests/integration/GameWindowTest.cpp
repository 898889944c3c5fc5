// The real game executable on a private Xvfb, driven with xdotool from the
// start to its first flight, then closed like any window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "emulator/core/HostFiles.h"
#include "emulator/profile/lcdui/Image.h"
#include "emulator/profile/rms/RecordStore.h"
#include "tests/integration/DesktopSession.h"

namespace {

using integration::DesktopSession;
using integration::Screenshot;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The window setting: windowed, centred.
void storeWindowed(const DesktopSession& session) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(session.folder());
    rms::RecordStore::emuLoadRMS();
    rms::RecordStore::openRecordStore(u"emu_settings", true)->addRecord({0}, 0, 1);
    std::filesystem::current_path(previous);
}

int channel(uint32_t rgb, int shift) {
    return static_cast<int>(rgb >> shift & 0xFF);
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

TEST(GameWindow, TheGamePlaysToItsFirstFlightAndClosesWithZero) {
    DesktopSession session(1024, 768);
    storeWindowed(session);
    session.startProgram(ZAVROSK_EXE, {});
    const unsigned long window = session.window(10000);
    ASSERT_NE(0u, window);
    playToTheFirstFlight(session);
    const Screenshot flight = session.shoot(window);
    session.xdotool({"keyup", "Return"});
    ASSERT_GE(flight.width, 800);
    ASSERT_GE(flight.height, 600);
    // The morning sky of the first level fills the top of the frame: blue
    // above red, at every sample.
    for (int x = 300; x < 800; x += 100) {
        const uint32_t sky = flight.at(x, 200);
        EXPECT_GT(channel(sky, 0), channel(sky, 16)) << std::hex << sky << " at " << x;
    }
    expectClosedWithZeroAndSaved(session, window);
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

    const auto bytes = host::HostFiles::loadFileFromDisk(shotFile);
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

}  // namespace
