#include "apps/common/QBEmuHostServices.h"

#include "emulator/profile/desktop/QBEmuUtils.h"

namespace apps {

bool QBEmuHostServices::getFullscreen() {
    return host::QBEmuUtils::getFullscreen();
}

void QBEmuHostServices::setFullscreen(bool on) {
    host::QBEmuUtils::setFullscreen(on);
}

void QBEmuHostServices::setCursor(bool visible) {
    host::QBEmuUtils::setCursor(visible);
}

void QBEmuHostServices::setCursorImage(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                                       int32_t hotY) {
    host::QBEmuUtils::setCursorImage(image, hotX, hotY);
}

void QBEmuHostServices::setFrameIcon(const std::shared_ptr<lcdui::Image>& image) {
    host::QBEmuUtils::setFrameIcon(image);
}

void QBEmuHostServices::setTitle(const std::u16string& title) {
    host::QBEmuUtils::setTitle(title);
}

bool QBEmuFullScreen::isFullScreen() const {
    return host::QBEmuUtils::getFullscreen();
}

}  // namespace apps
