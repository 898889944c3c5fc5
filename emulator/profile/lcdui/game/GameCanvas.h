#pragma once

#include <memory>

#include "emulator/profile/lcdui/Canvas.h"

namespace lcdui {

// The game API's canvas: drawing goes straight into the host's off-screen
// image, and a flush repaints the whole screen.
class GameCanvas : public Canvas {
  public:
    static constexpr int32_t UP_PRESSED = 2, LEFT_PRESSED = 4, RIGHT_PRESSED = 32,
                             DOWN_PRESSED = 64, FIRE_PRESSED = 256, GAME_A_PRESSED = 512,
                             GAME_B_PRESSED = 1024, GAME_C_PRESSED = 2048, GAME_D_PRESSED = 4096;

    // The flag is ignored: key events always arrive.
    explicit GameCanvas(bool suppressKeyEvents);

    void paint(Graphics& g) override;
    virtual void flushGraphics();
    virtual void flushGraphics(int32_t x, int32_t y, int32_t width, int32_t height);
    // The host's off-screen Graphics, the same object on every call.
    virtual std::shared_ptr<Graphics> getGraphics();
    // Key states are not tracked: always 0.
    virtual int32_t getKeyStates();
};

}  // namespace lcdui
