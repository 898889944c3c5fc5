#pragma once

#include <cstdint>
#include <memory>

#include "emulator/profile/lcdui/Canvas.h"

namespace lcdui {
class Image;
}

namespace extensions::siemens {

// Siemens' colour game canvas: behaves as the profile's game canvas, drawing
// into the host's off-screen image and flushing with a full repaint.
class GameCanvas : public lcdui::Canvas {
  public:
    static constexpr int32_t UP_PRESSED = 2, LEFT_PRESSED = 4, RIGHT_PRESSED = 32,
                             DOWN_PRESSED = 64, FIRE_PRESSED = 256, GAME_A_PRESSED = 512,
                             GAME_B_PRESSED = 1024, GAME_C_PRESSED = 2048, GAME_D_PRESSED = 4096;

    // The flag is ignored: key events always arrive.
    explicit GameCanvas(bool suppressKeyEvents);

    void paint(lcdui::Graphics& g) override;
    virtual void flushGraphics();
    virtual void flushGraphics(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual std::shared_ptr<lcdui::Graphics> getGraphics();
    // Key states are not tracked: always 0.
    virtual int32_t getKeyStates();

    // Declared by the handset's class; nothing here uses them.
    int32_t nativeObject = 0;
    int32_t KeyState = 0;
    std::shared_ptr<lcdui::Image> GraphicsBuffer;
    bool suppressGameKeyEvents = false;
};

}  // namespace extensions::siemens
