/*
 * Forwards a desktop game's window requests to the hook the host has placed in HostState. Every
 * request goes through withHost, which drops it when no hook is set; getFullscreen alone reads the
 * host state directly.
 */
#include "emulator/profile/desktop/QBEmuUtils.h"

#include "emulator/core/HostState.h"

using core::DesktopServicesHook;
using core::HostState;

namespace desktop {

namespace {

// Without a host (a game's tests) the services have no window to act on.
template <typename Call>
void withHost(Call call) {
    // The pointer is loaded once, so the check and the call use the same hook even if another
    // thread changes it in between.
    if (DesktopServicesHook* hook = HostState::desktopServicesHook.load()) call(*hook);
}

}  // namespace

bool QBEmuUtils::getFullscreen() {
    return HostState::emuFullScreenEnabled;
}

void QBEmuUtils::setFullscreen(bool on) {
    // Asking for the mode already in force never reaches the hook.
    if (on == HostState::emuFullScreenEnabled) return;
    withHost([on](DesktopServicesHook& hook) { hook.setFullScreen(on); });
}

void QBEmuUtils::setCursor(bool visible) {
    withHost([visible](DesktopServicesHook& hook) { hook.showCursor(visible); });
}

void QBEmuUtils::setCursorImage(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                                int32_t hotY) {
    // Capturing by reference is enough here, as withHost runs the lambda before it returns.
    withHost([&](DesktopServicesHook& hook) { hook.setCursor(image, hotX, hotY); });
}

void QBEmuUtils::setFrameIcon(const std::shared_ptr<lcdui::Image>& image) {
    withHost([&](DesktopServicesHook& hook) { hook.setIcon(image); });
}

void QBEmuUtils::setTitle(const std::u16string& title) {
    withHost([&](DesktopServicesHook& hook) { hook.setTitle(title); });
}

void QBEmuUtils::hideWindow() {
    withHost([](DesktopServicesHook& hook) { hook.hideWindow(); });
}

}  // namespace desktop
