/*
 * Checks the host menu from two sides: the tree built from the menu table, and the effect of the
 * commands its items send. The tree is searched by identifier, and the same identifiers, passed as
 * strings to actionPerformed, drive the second half. Those commands work on static configuration
 * and host state, so what one command leaves behind is the starting point of the next. The fixture
 * therefore sets a known canvas before each case, and the tests put back flags they have flipped.
 */
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/host/Emulator.h"
#include "emulator/host/HostMenu.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/emulator/host/HostFixture.h"

namespace hosttest {
namespace {

using core::HostConfiguration;
using core::HostState;
using host::Emulator;
using host::HostMenuItem;

TEST(HostMenuBar, FollowsTheTableWithOneLevelOfSubmenus) {
    auto bar = host::buildMenuBar(host::hostMenuTable());
    ASSERT_EQ(bar->menus.size(), 3u);
    EXPECT_EQ(bar->menus[0].label, "QuillibarEmu");
    EXPECT_EQ(bar->menus[1].label, "Emulation");
    EXPECT_EQ(bar->menus[2].label, "Help");
    // Open, Reset, Close, separator, Exit.
    ASSERT_EQ(bar->menus[0].items.size(), 5u);
    EXPECT_EQ(bar->menus[0].items[3].kind, HostMenuItem::Kind::Separator);

    // The search goes below the top menus and hands back a raw pointer, which is read here while
    // bar still holds the tree.
    HostMenuItem* sizes = host::findMenuItem(bar.get(), "idScreenSize");
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->kind, HostMenuItem::Kind::Submenu);
    // An assertion, not an expectation, because the lines below index up to item 8. The list mixes
    // kinds: entry 3 is a radio item, the last one a plain item.
    ASSERT_EQ(sizes->items.size(), 9u);
    EXPECT_EQ(sizes->items[3].label, "S60 - Large (176x208)");
    EXPECT_EQ(sizes->items[3].kind, HostMenuItem::Kind::Radio);
    EXPECT_EQ(sizes->items[8].kind, HostMenuItem::Kind::Plain);

    HostMenuItem* shot = host::findMenuItem(bar.get(), "idShot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->accelerator, 'H');
    EXPECT_EQ(host::findMenuItem(bar.get(), "idDebug")->kind, HostMenuItem::Kind::Check);
    // Items after a submenu's end belong to the top menu again.
    EXPECT_NE(host::findMenuItem(bar.get(), "idFullScreen"), nullptr);
    EXPECT_EQ(host::findMenuItem(bar.get(), "idNothing"), nullptr);
    EXPECT_EQ(host::findMenuItem(nullptr, "idShot"), nullptr);
}

class MenuActions : public HostTest {
  protected:
    // The base set-up leaves a small canvas of 8 by 6, so the larger size is written after it, and
    // before the image and the window are made.
    void SetUp() override {
        HostTest::SetUp();
        HostConfiguration::canvasWidth = 240;
        HostConfiguration::canvasHeight = 320;
        HostConfiguration::canvasZoom = 1;
        makeOffscreenImage();
        windows().runOnWindowThreadAndWait([] { emulator().setupWindow(false); });
    }
    // Waits for the window thread to finish, so the caller can check the effects at once and the
    // captured reference to command stays valid.
    void act(const std::string& command) {
        windows().runOnWindowThreadAndWait([&] { emulator().actionPerformed(command); });
    }
};

TEST_F(MenuActions, ScreenSizesAndZoomsResizeTheWindow) {
    struct Case {
        const char* command;
        int32_t width, height, zoom;
    } cases[] = {
        {"idScreenSize_S60", 176, 208, 1},
        {"idSize_x3", 176, 208, 3},
        {"idScreenSize_S30", 101, 80, 3},
        {"idSize_Auto", 101, 80, 4},  // 8080 pixels
        {"idScreenSize_S80", 240, 320, 4},
        {"idSize_Auto", 240, 320, 1},
        {"idSize_x2", 240, 320, 2},
        {"idScreenSize_PC", 800, 600, 1},  // the PC size also sets zoom 1
    };
    // The rows run in order on the same state and depend on each other. After S60 the canvas is
    // 176x208, so zoom 3 gives a client area of 528x624; S80 then inherits zoom 4 from the
    // automatic choice made for 101x80. The double buffer keeps the unzoomed width throughout.
    for (const Case& c : cases) {
        act(c.command);
        EXPECT_EQ(HostConfiguration::canvasWidth, c.width) << c.command;
        EXPECT_EQ(HostConfiguration::canvasHeight, c.height) << c.command;
        EXPECT_EQ(HostConfiguration::canvasZoom, c.zoom) << c.command;
        auto bounds = windows().clientBounds();
        EXPECT_EQ(bounds.width, c.width * c.zoom) << c.command;
        EXPECT_EQ(bounds.height, c.height * c.zoom) << c.command;
        ASSERT_TRUE(HostState::doubleBufferImg) << c.command;
        EXPECT_EQ(HostState::doubleBufferImg->getWidth(), c.width) << c.command;
    }
}

TEST_F(MenuActions, ZoomRadioItemsFollowTheZoom) {
    // The bar has to be in place before the command runs, since the selection is read back from
    // this same bar.
    emulator().menuActions().menuBar = emulator().menuBarCreate();
    act("idSize_x3");
    for (int zoom = 1; zoom <= 4; ++zoom) {
        auto* radio = Emulator::getJMenuItem(emulator().menuActions().menuBar.get(),
                                             "idSize_x" + std::to_string(zoom));
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->selected, zoom == 3) << zoom;
    }
    emulator().menuActions().menuBar.reset();
}

TEST_F(MenuActions, DialogsCloseRequestAndAlwaysOnTop) {
    // Messages from earlier on may still be in the list, so the new ones are found by counting
    // from here.
    size_t before = windows().messages().size();
    act("idAbout");
    act("idHelp");
    auto messages = windows().messages();
    ASSERT_EQ(messages.size(), before + 2);
    EXPECT_EQ(messages[before].first, "About");
    EXPECT_NE(messages[before].second.find("QuillibarEmu"), std::string::npos);
    EXPECT_EQ(messages[before + 1].first, "Help");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(messages[before + 1].second.rfind("--- Key mapping ---\n\nleftSoftkey = Delete\n", 0),
              0u);

    // Toggled twice, so the static flag ends with the value it had before the test.
    const bool onTop = HostState::emuAlwaysOnTop;
    act("idAlwaysOnTop");
    EXPECT_EQ(HostState::emuAlwaysOnTop, !onTop);
    EXPECT_EQ(windows().windowSpec().alwaysOnTop, !onTop);
    act("idAlwaysOnTop");
    EXPECT_EQ(HostState::emuAlwaysOnTop, onTop);

    HostState::emuCloseMIDletRequest = false;
    act("idCloseMIDlet");
    EXPECT_TRUE(HostState::emuCloseMIDletRequest);
    HostState::emuCloseMIDletRequest = false;

    // Identifiers without an action change nothing.
    const int32_t width = HostConfiguration::canvasWidth;
    act("idRms");
    act("idScreenSize_Custom");
    EXPECT_EQ(HostConfiguration::canvasWidth, width);
}

TEST_F(MenuActions, KeyActionsWorkAsTheHandsetHotKeys) {
    HostConfiguration::emuUsePCKeyboard = false;
    HostState::emuMIDletPaused = false;
    // Pausing is a toggle: the first command sets the flag, the second clears it. The tick request
    // stays raised in between and is lowered by hand at the end.
    act("idPause");
    EXPECT_TRUE(HostState::emuMIDletPaused);
    act("idTick");
    EXPECT_TRUE(HostState::emuRunOneTick);
    act("idPause");
    EXPECT_FALSE(HostState::emuMIDletPaused);
    HostState::emuRunOneTick = false;
}

}  // namespace
}  // namespace hosttest
