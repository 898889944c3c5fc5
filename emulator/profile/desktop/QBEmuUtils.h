#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lcdui {
class Image;
}

namespace desktop {

// The static facade through which a game that knows it runs on the desktop
// host reaches it. Without a host the calls do nothing.
class QBEmuUtils {
  public:
    static bool getFullscreen();
    // A switch request carried out by the host loop and stored in the host setting.
    static void setFullscreen(bool on);
    static void setCursor(bool visible);
    static void setCursorImage(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                               int32_t hotY);
    static void setFrameIcon(const std::shared_ptr<lcdui::Image>& image);
    static void setTitle(const std::u16string& title);
    // Takes the window off the screen at once, for an application that has
    // work left before it ends (the game saving on its way out).
    static void hideWindow();
};

}  // namespace desktop
