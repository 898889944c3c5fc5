#pragma once

#include <cstdint>
#include <memory>

#include "base/Object.h"

namespace midlet {
class MIDlet;
}

namespace lcdui {

class Displayable;

// A handle on the one screen. It has no state: what is shown is always the
// most recently constructed canvas.
class Display : public base::Object {
  public:
    static constexpr int32_t LIST_ELEMENT = 1, CHOICE_GROUP_ELEMENT = 2, ALERT = 3;
    static constexpr int32_t COLOR_BACKGROUND = 0, COLOR_FOREGROUND = 1,
                             COLOR_HIGHLIGHTED_BACKGROUND = 2, COLOR_HIGHLIGHTED_FOREGROUND = 3,
                             COLOR_BORDER = 4, COLOR_HIGHLIGHTED_BORDER = 5;

    Display();

    // Replaces the pending serial call; the host thread runs it on its next
    // pass while no paint is in progress.
    virtual void callSerially(std::shared_ptr<base::Runnable> task);
    virtual bool flashBacklight(int32_t duration);
    virtual int32_t getBestImageHeight(int32_t imageType);
    virtual int32_t getBestImageWidth(int32_t imageType);
    virtual int32_t getBorderStyle(bool highlighted);
    virtual int32_t getColor(int32_t colorSpecifier);
    virtual Displayable* getCurrent();
    virtual bool isColor();
    virtual int32_t numAlphaLevels();
    virtual int32_t numColors();
    virtual void setCurrent(Displayable* displayable);
    virtual bool vibrate(int32_t duration);

    // A new Display on every call.
    static std::shared_ptr<Display> getDisplay(midlet::MIDlet* m);
};

}  // namespace lcdui
