/*
 * Lets a game draw into the host's double-buffer Graphics and shows the result through the base
 * class's full repaint, whichever region flushGraphics is given.
 */
#include "emulator/profile/extensions/siemens/GameCanvas.h"

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostState.h"

namespace extensions::siemens {

GameCanvas::GameCanvas(bool) {
    core::DebugOutput::announceClassOpen("com.siemens.mp.color_game.GameCanvas");
}

void GameCanvas::paint(lcdui::Graphics&) {}
void GameCanvas::flushGraphics() {
    repaint();
}
void GameCanvas::flushGraphics(int32_t, int32_t, int32_t, int32_t) {
    repaint();
}

std::shared_ptr<lcdui::Graphics> GameCanvas::getGraphics() {
    // Comes from host state, so canvases share it.
    return core::HostState::doubleBufferGfx;
}

int32_t GameCanvas::getKeyStates() {
    return 0;
}

}  // namespace extensions::siemens
