#include "emulator/profile/lcdui/Canvas.h"

#include "emulator/host/Emulator.h"

namespace lcdui {

using host::Emulator;

Canvas::Canvas() {
    static const bool announced = [] {
        Emulator::printlnClassOpen("javax.microedition.lcdui.Canvas");
        return true;
    }();
    (void)announced;
    Emulator::canvas = this;
}

Canvas::~Canvas() {
    Canvas* self = this;
    Emulator::canvas.compare_exchange_strong(self, nullptr);
}

void Canvas::emuConstructed() {
    Canvas* self = this;
    Emulator::canvas.compare_exchange_strong(self, this);
}

void Canvas::sizeChanged(int32_t, int32_t) {}

int32_t Canvas::getGameAction(int32_t keyCode) {
    if (keyCode == Emulator::keypadUp) return UP;
    if (keyCode == Emulator::keypadDown) return DOWN;
    if (keyCode == Emulator::keypadLeft) return LEFT;
    if (keyCode == Emulator::keypadRight) return RIGHT;
    if (keyCode == Emulator::keypadOk) return FIRE;
    return 0;
}

int32_t Canvas::getKeyCode(int32_t) { return 0; }
const std::u16string* Canvas::getKeyName(int32_t) { return nullptr; }
bool Canvas::hasPointerEvents() { return Emulator::emuHasPointerEvents; }
bool Canvas::hasPointerMotionEvents() { return false; }
bool Canvas::hasRepeatEvents() { return false; }
void Canvas::hideNotify() {}
bool Canvas::isDoubleBuffered() { return false; }
void Canvas::keyPressed(int32_t) {}
void Canvas::keyReleased(int32_t) {}
void Canvas::keyRepeated(int32_t) {}
void Canvas::pointerDragged(int32_t, int32_t) {}
void Canvas::pointerMoved(int32_t, int32_t) {}
void Canvas::pointerPressed(int32_t, int32_t) {}
void Canvas::pointerReleased(int32_t, int32_t) {}
void Canvas::setFullScreenMode(bool) {}
void Canvas::showNotify() {}

void Canvas::repaint() {
    if (Emulator* emulator = Emulator::getEmulator()) emulator->makeMIDletRepaint();
}

void Canvas::repaint(int32_t, int32_t, int32_t, int32_t) {
    Emulator::println("TODO: Canvas.repaint(x,y,w,h);");
}

void Canvas::serviceRepaints() {}

}  // namespace lcdui
