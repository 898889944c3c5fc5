#pragma once

#include "game/HostServices.h"
#include "toolkit/HostFullScreen.h"

namespace apps {

// The game's host services carried out by the desktop host.
class QBEmuHostServices final : public game::HostServices {
  public:
    bool getFullscreen() override;
    void setFullscreen(bool on) override;
    void setCursor(bool visible) override;
    void setCursorImage(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                        int32_t hotY) override;
    void setFrameIcon(const std::shared_ptr<lcdui::Image>& image) override;
    void setTitle(const std::u16string& title) override;
};

// The desktop host's full-screen state, for the menus' switch.
class QBEmuFullScreen final : public toolkit::HostFullScreen {
  public:
    bool isFullScreen() const override;
};

}  // namespace apps
