/*
 * Connects a canvas to the host: construction publishes it in HostState::canvas, and the full
 * repaint asks the registered hook to paint. Event and visibility callbacks are empty, so
 * subclasses override just those they need. Capability queries give fixed answers, except pointer
 * support, which follows the host configuration.
 */
#include "emulator/profile/lcdui/Canvas.h"

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"

namespace lcdui {

using core::DebugOutput;
using core::HostConfiguration;
using core::HostState;

Canvas::Canvas() {
    DebugOutput::announceClassOpen("javax.microedition.lcdui.Canvas");
    HostState::canvas = this;
}

Canvas::~Canvas() {
    Canvas* self = this;
    // Clears the slot only if it still holds this canvas, so destroying an older canvas leaves a
    // newer one current.
    HostState::canvas.compare_exchange_strong(self, nullptr);
}

void Canvas::emuConstructed() {
    Canvas* self = this;
    // The pointer is swapped for itself; what counts is the atomic write, which makes the finished
    // derived fields visible to a thread that then loads it.
    HostState::canvas.compare_exchange_strong(self, this);
}

void Canvas::sizeChanged(int32_t, int32_t) {}

int32_t Canvas::getGameAction(int32_t keyCode) {
    // Tests run in order, so if two actions share a key code the earlier one wins.
    if (keyCode == HostConfiguration::keypadUp) return UP;
    if (keyCode == HostConfiguration::keypadDown) return DOWN;
    if (keyCode == HostConfiguration::keypadLeft) return LEFT;
    if (keyCode == HostConfiguration::keypadRight) return RIGHT;
    if (keyCode == HostConfiguration::keypadOk) return FIRE;
    return 0;
}

int32_t Canvas::getKeyCode(int32_t) {
    return 0;
}
const std::u16string* Canvas::getKeyName(int32_t) {
    return nullptr;
}
bool Canvas::hasPointerEvents() {
    return HostConfiguration::emuHasPointerEvents;
}
bool Canvas::hasPointerMotionEvents() {
    return false;
}
bool Canvas::hasRepeatEvents() {
    return false;
}
void Canvas::hideNotify() {}
bool Canvas::isDoubleBuffered() {
    return false;
}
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
    if (core::RepaintHook* hook = HostState::repaintHook.load()) hook->makeMIDletRepaint();
}

void Canvas::repaint(int32_t, int32_t, int32_t, int32_t) {
    DebugOutput::println("TODO: Canvas.repaint(x,y,w,h);");
}

void Canvas::serviceRepaints() {}

}  // namespace lcdui
