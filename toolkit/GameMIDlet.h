#pragma once

#include <cstdint>
#include <memory>

#include "emulator/profile/midlet/MIDlet.h"

namespace lcdui {
class Command;
class Graphics;
}  // namespace lcdui

namespace toolkit {

// The game application base as its canvas sees it: the receiver of the
// canvas's input, commands and painting, and of the pause and resume that
// the canvas's hide and show notifications mean.
class GameMIDlet : public midlet::MIDlet {
public:
    virtual void commandAction(const std::shared_ptr<lcdui::Command>& c) = 0;
    virtual void draw(lcdui::Graphics& g) = 0;
    virtual void keyPressed(int32_t keyCode) = 0;
    virtual void keyReleased(int32_t keyCode) = 0;
    virtual void keyRepeated(int32_t keyCode) = 0;
    virtual void pointerDragged(int32_t event, int32_t x, int32_t y) = 0;
    virtual void pointerPressed(int32_t x, int32_t y) = 0;
    virtual void pointerReleased(int32_t x, int32_t y) = 0;
    virtual void resumeApp() = 0;
};

}  // namespace toolkit
