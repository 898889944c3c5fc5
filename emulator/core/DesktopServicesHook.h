#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lcdui {
class Image;
}  // namespace lcdui

namespace core {

// How the game-facing desktop services reach the host's window: the host
// installs one, the profile's facades forward to it.
class DesktopServicesHook {
  public:
    virtual ~DesktopServicesHook() = default;
    // A switch request the host loop carries out and stores in the host setting.
    virtual void setFullScreen(bool on) = 0;
    virtual void showCursor(bool visible) = 0;
    virtual void setCursor(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                           int32_t hotY) = 0;
    // Window icon and title, kept for later window rebuilds.
    virtual void setIcon(const std::shared_ptr<lcdui::Image>& image) = 0;
    virtual void setTitle(const std::u16string& title) = 0;
    // The window closed and opened again, each on the window thread; the
    // caller waits for each. Nothing is stored.
    virtual void setdownWindowAndWait() = 0;
    virtual void setupWindowAndWait(bool fullScreen) = 0;
    // Takes the window off the screen without waiting for the window thread:
    // the application is ending and still has work to do (saving) before it
    // asks the host to end.
    virtual void hideWindow() = 0;
};

}  // namespace core
