#pragma once

#include <cstdint>
#include <memory>

namespace lcdui {
class Command;
class Image;
}  // namespace lcdui

namespace toolkit {

class GameMIDlet;

// The game's canvas as a device service: soft keys, owner and visibility.
class KelvoCanvas {
  public:
    virtual ~KelvoCanvas() = default;
    virtual int32_t getGameAction(int32_t keyCode) = 0;
    virtual int32_t getHeight() = 0;
    virtual int32_t getWidth() = 0;
    virtual void removeSoftkey(const std::shared_ptr<lcdui::Command>& c) = 0;
    virtual void setBacklight(bool on) = 0;
    virtual void setOwner(GameMIDlet* owner) = 0;
    virtual void setSoftkey(const std::shared_ptr<lcdui::Command>& c,
                            std::shared_ptr<lcdui::Image> icon) = 0;
    virtual void setSoftkeyLabelColor(int32_t rgb) = 0;
    virtual void setVisible(bool visible) = 0;
};

}  // namespace toolkit
