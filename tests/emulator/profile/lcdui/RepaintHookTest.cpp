/*
 * Checks that Canvas::repaint() reaches whatever hook is installed in HostState, and that an
 * Emulator installs itself there on construction and withdraws on destruction. The hook is a plain
 * pointer in static state, so its target must outlive its use.
 */
#include <gtest/gtest.h>

#include "emulator/core/HostState.h"
#include "emulator/core/RepaintHook.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Canvas.h"

namespace {

using core::HostState;

class BlankCanvas final : public lcdui::Canvas {
  public:
    void paint(lcdui::Graphics&) override {}
};

class CountingHook final : public core::RepaintHook {
  public:
    void makeMIDletRepaint() override { ++calls; }
    int calls = 0;
};

using RepaintHookTest = testing::Test;

TEST_F(RepaintHookTest, ACanvasRepaintGoesThroughTheInstalledHook) {
    BlankCanvas canvas;
    canvas.repaint();  // no host: nothing happens

    CountingHook hook;
    HostState::repaintHook = &hook;
    canvas.repaint();
    canvas.repaint();
    EXPECT_EQ(hook.calls, 2);
}

TEST_F(RepaintHookTest, TheHostInstallsItselfAndLeavesNoDanglingHookBehind) {
    CountingHook other;
    {
        // The inner block ends the emulator's life before the checks that follow. Its destructor
        // clears the hook only while the hook still points to that emulator.
        host::Emulator emulator;
        EXPECT_EQ(HostState::repaintHook.load(), &emulator);
        EXPECT_EQ(host::Emulator::getEmulator(), &emulator);
    }
    EXPECT_EQ(HostState::repaintHook.load(), nullptr);
    EXPECT_EQ(host::Emulator::getEmulator(), nullptr);

    // A host that is no longer the installed one leaves the newer hook alone.
    {
        host::Emulator emulator;
        HostState::repaintHook = &other;
    }
    EXPECT_EQ(HostState::repaintHook.load(), &other);
}

}  // namespace
