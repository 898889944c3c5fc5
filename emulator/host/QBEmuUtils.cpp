/*
 * Passes a game's window requests to the running Emulator. Each setter loads the emuInstance
 * pointer at the moment of the call and hands its arguments on unchanged, while the full-screen
 * query just reads a static flag.
 */
#include "emulator/host/QBEmuUtils.h"

#include "emulator/host/Emulator.h"

namespace host {

bool QBEmuUtils::getFullscreen() { return Emulator::emuFullScreenEnabled; }

void QBEmuUtils::setFullscreen(bool on) {
    // A request for the mode already in force ends here, so the window is not switched again.
    if (on != Emulator::emuFullScreenEnabled) Emulator::emuInstance.load()->setFullScreen(on);
}

void QBEmuUtils::setCursor(bool visible) { Emulator::emuInstance.load()->showCursor(visible); }

void QBEmuUtils::setCursorImage(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                                int32_t hotY) {
    Emulator::emuInstance.load()->setCursor(image, hotX, hotY);
}

void QBEmuUtils::setFrameIcon(const std::shared_ptr<lcdui::Image>& image) {
    Emulator::emuInstance.load()->setIcon(image);
}

void QBEmuUtils::setTitle(const std::u16string& title) {
    Emulator::emuInstance.load()->setTitle(title);
}

}  // namespace host
