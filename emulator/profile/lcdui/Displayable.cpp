/*
 * Answers a displayable's queries with fixed values: the size comes from the host canvas, there is
 * no title or ticker, and it counts as not shown. The setters ignore their arguments, so no getter
 * reflects an earlier call; a subclass that keeps state must override both sides.
 */
#include "emulator/profile/lcdui/Displayable.h"

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostConfiguration.h"

namespace lcdui {

Displayable::Displayable() {
    core::DebugOutput::announceClassOpen("javax.microedition.lcdui.Displayable");
}

void Displayable::addCommand(Command*) {}
int32_t Displayable::getHeight() {
    return core::HostConfiguration::canvasHeight;
}
Ticker* Displayable::getTicker() {
    return nullptr;
}
const std::u16string* Displayable::getTitle() {
    return nullptr;
}
int32_t Displayable::getWidth() {
    return core::HostConfiguration::canvasWidth;
}
bool Displayable::isShown() {
    return false;
}
void Displayable::removeCommand(Command*) {}
void Displayable::setCommandListener(CommandListener*) {}
void Displayable::setTicker(Ticker*) {}
void Displayable::setTitle(const std::u16string*) {}
void Displayable::sizeChanged(int32_t, int32_t) {}

}  // namespace lcdui
