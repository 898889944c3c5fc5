/*
 * Checks the steps that prepare a launch: reading the command line into the static host
 * configuration, refusing a canvas that is too large, choosing a font set from the canvas area and
 * finding the class name in a manifest. Options take effect in the order they are read, so a later
 * one can overwrite an earlier one. The class name alone is handed back as a result; the other
 * settings are read from the configuration.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/host/Launch.h"

namespace {

using core::HostConfiguration;
using host::Launch;

// Puts the host configuration back to its start values before each case.
class LaunchOptions : public ::testing::Test {
  protected:
    // These fields are static and outlive a test object. Some tests also call this halfway
    // through, to begin a second command line from the same values.
    void SetUp() override {
        HostConfiguration::canvasWidth = 800;
        HostConfiguration::canvasHeight = 600;
        HostConfiguration::canvasZoom = 2;
        HostConfiguration::keypadUp = -1;
        HostConfiguration::keypadDown = -2;
        HostConfiguration::keypadLeft = -3;
        HostConfiguration::keypadRight = -4;
        HostConfiguration::keypadOk = -5;
        HostConfiguration::leftSoftkey = -6;
        HostConfiguration::rightSoftkey = -7;
        HostConfiguration::emuKeyMap = "Generic";
        HostConfiguration::emuHandsetFont.clear();
        HostConfiguration::emuUsePCKeyboard = false;
        HostConfiguration::emuShowDebugInfo = false;
        HostConfiguration::emuMaxFPS = -1;
        core::GLMaster::enabled = false;
    }
    // Resets the values once more, so later tests in the same process don't see a changed
    // configuration.
    void TearDown() override { SetUp(); }
};

// Choosing the key map "PC" also turns the PC keyboard on, without an option of its own.
TEST_F(LaunchOptions, EveryOptionReachesTheHostState) {
    auto name = Launch::readOptions({"-canvas", "240", "320", "-zoom", "3", "-debug", "-font",
                                     "NK-6600", "-3d", "-maxFPS", "60", "-keymap", "PC",
                                     "-MIDletClass", "Brimhollow"});
    EXPECT_EQ(HostConfiguration::canvasWidth, 240);
    EXPECT_EQ(HostConfiguration::canvasHeight, 320);
    EXPECT_EQ(HostConfiguration::canvasZoom, 3);
    EXPECT_TRUE(HostConfiguration::emuShowDebugInfo);
    EXPECT_EQ(HostConfiguration::emuHandsetFont, "NK-6600");
    EXPECT_TRUE(core::GLMaster::enabled);
    EXPECT_EQ(HostConfiguration::emuMaxFPS, 60);
    EXPECT_EQ(HostConfiguration::emuKeyMap, "PC");
    EXPECT_TRUE(HostConfiguration::emuUsePCKeyboard);
    EXPECT_EQ(name, std::optional<std::string>("Brimhollow"));
}

TEST_F(LaunchOptions, NoArgumentsKeepTheStartValues) {
    EXPECT_EQ(Launch::readOptions({}), std::nullopt);
    EXPECT_EQ(HostConfiguration::canvasWidth, 800);
    EXPECT_EQ(HostConfiguration::canvasZoom, 2);
    EXPECT_EQ(HostConfiguration::emuKeyMap, "Generic");
    EXPECT_FALSE(HostConfiguration::emuUsePCKeyboard);
}

// This key map writes both softkeys along with the direction keys, so in the first line it
// replaces -21 and -22 by -1 and -4. With the order turned round, the softkeys option has the last
// word.
TEST_F(LaunchOptions, WhicheverOfSoftkeysAndTheSiemensKeyMapComesLaterDecides) {
    Launch::readOptions({"-softkeys", "-21", "-22", "-keymap", "SI-SL55"});
    EXPECT_EQ(HostConfiguration::leftSoftkey, -1);
    EXPECT_EQ(HostConfiguration::rightSoftkey, -4);
    EXPECT_EQ(HostConfiguration::keypadUp, -59);
    EXPECT_EQ(HostConfiguration::keypadDown, -60);
    EXPECT_EQ(HostConfiguration::keypadLeft, -61);
    EXPECT_EQ(HostConfiguration::keypadRight, -62);
    EXPECT_EQ(HostConfiguration::keypadOk, -5);

    // Without this the second line would start from the key map values the first one left.
    SetUp();
    Launch::readOptions({"-keymap", "SI-SL55", "-softkeys", "-21", "-22"});
    EXPECT_EQ(HostConfiguration::leftSoftkey, -21);
    EXPECT_EQ(HostConfiguration::rightSoftkey, -22);
}

// A malformed number doesn't reach the caller as an error. Fields stored before the failure keep
// their new values, and the others keep what they had.
TEST_F(LaunchOptions, ANonIntegerValueAbandonsItsOptionWhereItFailed) {
    // "x" fails as the zoom and is then tested as an option itself.
    Launch::readOptions({"-zoom", "x", "-debug"});
    EXPECT_EQ(HostConfiguration::canvasZoom, 2);
    EXPECT_TRUE(HostConfiguration::emuShowDebugInfo);

    // The width is kept; the tests go on at "-zoom", the argument that failed.
    SetUp();
    Launch::readOptions({"-canvas", "176", "-zoom", "1"});
    EXPECT_EQ(HostConfiguration::canvasWidth, 176);
    EXPECT_EQ(HostConfiguration::canvasHeight, 600);
    EXPECT_EQ(HostConfiguration::canvasZoom, 1);

    // "-debug" is tested before "-maxFPS" in each round, so a "-debug" that
    // "-maxFPS" failed on is passed over.
    SetUp();
    Launch::readOptions({"-maxFPS", "-debug"});
    EXPECT_EQ(HostConfiguration::emuMaxFPS, -1);
    EXPECT_FALSE(HostConfiguration::emuShowDebugInfo);
}

// A missing value, unlike a malformed one, ends the reading with an exception. The row "-canvas",
// "240" has its width but lacks the height, and must fail like the rows with no value at all.
TEST_F(LaunchOptions, ValuesRunningPastTheEndFailNamingTheOption) {
    const std::vector<std::vector<std::string>> lines = {
        {"-zoom"},   {"-canvas", "240"}, {"-softkeys"},   {"-font"},
        {"-maxFPS"}, {"-keymap"},        {"-MIDletClass"}};
    for (const auto& line : lines) {
        try {
            Launch::readOptions(line);
            // Records the failure without leaving the test, so the remaining lines are still
            // tried.
            ADD_FAILURE() << line[0] << " did not fail";
        } catch (const base::ArrayIndexOutOfBoundsException& e) {
            EXPECT_NE(e.getMessage().find(line[0]), std::string::npos) << e.getMessage();
        }
    }
}

// The limit holds for each side times the zoom, and 8192 itself is allowed: 4096 at zoom 2 passes,
// 4097 gives 8194 and is refused. At zoom 3, 2730 gives 8190 and passes, while 2731 gives 8193.
TEST_F(LaunchOptions, ACanvasBeyond8192PixelsAtItsZoomIsRefused) {
    struct Case {
        int32_t width, height, zoom;
        bool refused;
    } cases[] = {{8192, 600, 1, false},  {8193, 600, 1, true}, {800, 8193, 1, true},
                 {4096, 4096, 2, false}, {4097, 100, 2, true}, {100, 2731, 3, true},
                 {2730, 2730, 3, false}};
    for (const Case& c : cases) {
        // The check takes no arguments and reads the canvas from the configuration, so each row is
        // written there first.
        HostConfiguration::canvasWidth = c.width;
        HostConfiguration::canvasHeight = c.height;
        HostConfiguration::canvasZoom = c.zoom;
        bool refused = false;
        try {
            Launch::checkCanvasSize();
        } catch (const base::IllegalArgumentException&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.width << "x" << c.height << " at zoom " << c.zoom;
    }
}

// The product alone counts, not the shape: 280x200 is 56000 and gets the same set as 240x320 with
// 76800. Nearby areas can differ, as 150x120 with 18000 and 128x128 with 16384 do.
TEST(LaunchFontSet, FollowsTheCanvasArea) {
    struct Case {
        int64_t width, height;
        const char* set;
    } cases[] = {{800, 600, "SE-S700"}, {240, 320, "SE-S700"}, {176, 208, "NK-6600"},
                 {128, 160, "NK-6020"}, {128, 128, "NK-3300"}, {101, 80, "SI-SL55"},
                 {280, 200, "SE-S700"}, {140, 200, "NK-6600"}, {150, 120, "NK-6020"},
                 {120, 100, "NK-3300"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Launch::fontSetForArea(c.width * c.height), c.set) << c.width << "x" << c.height;
    }
}

// The line may stand anywhere in the manifest, and its fields are separated by commas. An empty
// second field still counts, so "Game,,  Spaced.Class  " yields "Spaced.Class" with the blanks
// around it removed. A third field that is absent or blank gives no name.
TEST(LaunchManifest, TakesTheThirdFieldOfTheMidletLine) {
    struct Case {
        const char* manifest;
        std::optional<std::string> name;
    } cases[] = {
        {"Manifest-Version: 1.0\r\nMIDlet-1: Zavrosk, /icon.png, Zavrosk\r\nMIDlet-Name: Z\r\n",
         "Zavrosk"},
        {"MIDlet-1: Game,,  Spaced.Class  \r\n", "Spaced.Class"},
        {"MIDlet-1: A, /a.png, Last", "Last"},  // no CR: up to the end
        {"MIDlet-Name: Zavrosk\r\n", std::nullopt},
        {"MIDlet-1: OnlyOne, /icon.png\r\n", std::nullopt},
        {"MIDlet-1: A, B, \r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Launch::classFromManifest(c.manifest), c.name) << c.manifest;
    }
}

}  // namespace
