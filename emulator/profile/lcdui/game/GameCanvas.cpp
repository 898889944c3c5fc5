/*
 * Both flushes request a repaint, the second ignoring its rectangle; drawing goes to the host's
 * shared off-screen Graphics, so paint itself has nothing to draw.
 */
#include "emulator/profile/lcdui/game/GameCanvas.h"

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostState.h"

namespace lcdui {

GameCanvas::GameCanvas(bool) {
    core::DebugOutput::announceClassOpen("javax.microedition.lcdui.Game.GameCanvas");
}

void GameCanvas::paint(Graphics&) {}

void GameCanvas::flushGraphics() {
    repaint();
}

void GameCanvas::flushGraphics(int32_t, int32_t, int32_t, int32_t) {
    repaint();
}

std::shared_ptr<Graphics> GameCanvas::getGraphics() {
    return core::HostState::doubleBufferGfx;
}

int32_t GameCanvas::getKeyStates() {
    return 0;
}

}  // namespace lcdui
