/*
 * Writes a fixed profile into the static host configuration, then builds the emulator and takes it
 * through off-screen image, settings, window and start in that order; the arguments are walked,
 * but none of them alters the profile.
 */
#include "emulator/host/LaunchPC.h"

#include "emulator/core/HostConfiguration.h"
#include "emulator/host/Emulator.h"

using core::HostConfiguration;

namespace host {

void LaunchPC::main(const std::vector<std::string>& args) {
    HostConfiguration::canvasWidth = 800;
    HostConfiguration::canvasHeight = 600;
    HostConfiguration::canvasZoom = 1;
    HostConfiguration::emuShowDebugInfo = false;
    HostConfiguration::emuUsePCKeyboard = true;
    auto* emulator = new Emulator();  // lives until the process ends
    for (const std::string& arg : args) {
        (void)(arg == "-nogl");  // accepted; changes nothing
    }
    emulator->createOffscreenCanvasImage();
    emulator->loadSettings();
    emulator->setupWindow(false);
    emulator->emuStart(GAME_CLASS);
}

}  // namespace host
