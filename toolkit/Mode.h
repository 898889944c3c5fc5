#pragma once

#include <cstdint>
#include <memory>

namespace lcdui {
class Command;
class Graphics;
}  // namespace lcdui

namespace toolkit {

// One screen owner driven by the main loop: it draws, updates and takes the
// input of its screen.
class Mode {
  public:
    virtual ~Mode() = default;
    virtual void doCommandAction(const std::shared_ptr<lcdui::Command>& c) = 0;
    virtual void doDraw(lcdui::Graphics& g, bool forcePaint) = 0;
    virtual void keyWasPressed(int32_t keyCode, int32_t gameAction) = 0;
    virtual void keyWasReleased(int32_t keyCode, int32_t gameAction) = 0;
    virtual void keyWasRepeated(int32_t keyCode, int32_t gameAction) = 0;
    virtual void logicUpdate(int32_t deltaTime, int32_t timeInMode) = 0;
    virtual void modeActivated() = 0;
    virtual void modeUpdate() = 0;
    virtual void pointerWasDragged(int32_t event, int32_t x, int32_t y) = 0;
    virtual void pointerWasPressed(int32_t x, int32_t y) = 0;
    virtual void pointerWasReleased(int32_t x, int32_t y) = 0;
};

}  // namespace toolkit
