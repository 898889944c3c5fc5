/*
 * Sets a fixed desktop profile in Emulator's static fields, then builds the off-screen image and
 * the window and starts the game.
 */
#include "emulator/host/LaunchPC.h"

#include "emulator/host/Emulator.h"

namespace host {

void LaunchPC::main(const std::vector<std::string>& args) {
    Emulator::canvasWidth = 800;
    Emulator::canvasHeight = 600;
    Emulator::canvasZoom = 1;
    Emulator::emuShowDebugInfo = false;
    Emulator::emuUsePCKeyboard = true;
    auto* emulator = new Emulator();  // lives until the process ends
    for (const std::string& arg : args) {
        (void)(arg == "-nogl");  // accepted; changes nothing
    }
    // Reads the canvas size, so the size must be assigned before this call.
    emulator->createOffscreenCanvasImage();
    emulator->loadSettings();
    emulator->setupWindow(false);
    emulator->emuStart(GAME_CLASS);
}

}  // namespace host
