#pragma once

#include "emulator/profile/lcdui/game/GameCanvas.h"

namespace desktop {

// The host's game canvas: it receives the desktop mouse (every button, drag,
// move, wheel) in canvas coordinates instead of the handset pointer events.
class DesktopGameCanvas : public lcdui::GameCanvas {
  public:
    explicit DesktopGameCanvas(bool suppressKeyEvents) : GameCanvas(suppressKeyEvents) {}

    // Buttons are the window system's: 1 left, 2 middle, 3 right.
    virtual void mouseButtonPressed(int32_t x, int32_t y, int32_t button) = 0;
    virtual void mouseButtonReleased(int32_t x, int32_t y, int32_t button) = 0;
    virtual void mouseDragged(int32_t x, int32_t y) = 0;
    virtual void mouseMoved(int32_t x, int32_t y) = 0;
    // One unit of wheel scrolling at the last pointer position; up is away
    // from the user.
    virtual void wheelScrolled(int32_t x, int32_t y, bool up) = 0;
};

}  // namespace desktop
