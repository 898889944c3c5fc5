/*
 * Answers display queries with fixed values and hands serial calls to the host loop, the one
 * operation here that changes shared host state.
 */
#include "emulator/profile/lcdui/Display.h"

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostState.h"

namespace lcdui {

Display::Display() {
    core::DebugOutput::announceClassOpen("javax.microedition.lcdui.Display");
}

void Display::callSerially(std::shared_ptr<base::Runnable> task) {
    // The task is stored before the wake-up, so the woken loop finds it in the slot.
    core::HostState::emuSerially.store(std::move(task));
    core::HostState::hostLoopWake.notify();
}

bool Display::flashBacklight(int32_t) {
    return false;
}
int32_t Display::getBestImageHeight(int32_t) {
    return 0;
}
int32_t Display::getBestImageWidth(int32_t) {
    return 0;
}
int32_t Display::getBorderStyle(bool) {
    return 0;
}
int32_t Display::getColor(int32_t) {
    return 0;
}
Displayable* Display::getCurrent() {
    return nullptr;
}
bool Display::isColor() {
    return true;
}
int32_t Display::numAlphaLevels() {
    return 1;
}
int32_t Display::numColors() {
    return 65536;
}
void Display::setCurrent(Displayable*) {}
bool Display::vibrate(int32_t) {
    return false;
}

std::shared_ptr<Display> Display::getDisplay(midlet::MIDlet*) {
    // The MIDlet argument is ignored, so null is accepted too.
    return std::make_shared<Display>();
}

}  // namespace lcdui
