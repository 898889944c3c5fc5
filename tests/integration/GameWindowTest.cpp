// The real game executable on a private Xvfb, driven with xdotool from the
// start to its first flight, then closed like any window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

TEST(GameWindow, TheGamePlaysToItsFirstFlightAndClosesWithZero) {
    DesktopSession session(1024, 768);
    storeWindowed(session);
    session.startProgram(ZAVROSK_EXE, {});
    const unsigned long window = session.window(10000);
    ASSERT_NE(0u, window);
    session.xdotool({"mousemove", "1000", "760"});
    pause(1500);
    // The sound question, the splash (it takes its 6 s), the warning pages
    // and the title, the main menu's Play, the career, level 1, its
    // instructions, the shot and a held flap.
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

    session.close(window);
    const auto code = session.waitForExit(5000);
    ASSERT_TRUE(code);
    EXPECT_EQ(0, *code);
    EXPECT_TRUE(std::filesystem::exists(session.folder() + "/rms.dat"));
    EXPECT_GT(std::filesystem::file_size(session.folder() + "/rms.dat"), 100u);
}

}  // namespace
