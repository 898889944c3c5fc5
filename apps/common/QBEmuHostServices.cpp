/*
 * Forwards each call with its arguments unchanged to desktop::QBEmuUtils and keeps no state here.
 * Both classes read full screen from the same getFullscreen(), so the game and the menus see one
 * value, and a change made through setFullscreen() needs no copy kept in step.
 */
#include "apps/common/QBEmuHostServices.h"

#include "emulator/profile/desktop/QBEmuUtils.h"

namespace apps {

bool QBEmuHostServices::getFullscreen() {
    return desktop::QBEmuUtils::getFullscreen();
}

void QBEmuHostServices::setFullscreen(bool on) {
    desktop::QBEmuUtils::setFullscreen(on);
}

void QBEmuHostServices::setCursor(bool visible) {
    desktop::QBEmuUtils::setCursor(visible);
}

void QBEmuHostServices::setCursorImage(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                                       int32_t hotY) {
    desktop::QBEmuUtils::setCursorImage(image, hotX, hotY);
}

void QBEmuHostServices::setFrameIcon(const std::shared_ptr<lcdui::Image>& image) {
    desktop::QBEmuUtils::setFrameIcon(image);
}

void QBEmuHostServices::setTitle(const std::u16string& title) {
    desktop::QBEmuUtils::setTitle(title);
}

bool QBEmuFullScreen::isFullScreen() const {
    return desktop::QBEmuUtils::getFullscreen();
}

}  // namespace apps
