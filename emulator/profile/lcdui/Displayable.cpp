#include "emulator/profile/lcdui/Displayable.h"

#include "emulator/host/Emulator.h"

namespace lcdui {

Displayable::Displayable() {
    static const bool announced = [] {
        host::Emulator::printlnClassOpen("javax.microedition.lcdui.Displayable");
        return true;
    }();
    (void)announced;
}

void Displayable::addCommand(Command*) {}
int32_t Displayable::getHeight() { return host::Emulator::canvasHeight; }
Ticker* Displayable::getTicker() { return nullptr; }
const std::u16string* Displayable::getTitle() { return nullptr; }
int32_t Displayable::getWidth() { return host::Emulator::canvasWidth; }
bool Displayable::isShown() { return false; }
void Displayable::removeCommand(Command*) {}
void Displayable::setCommandListener(CommandListener*) {}
void Displayable::setTicker(Ticker*) {}
void Displayable::setTitle(const std::u16string*) {}
void Displayable::sizeChanged(int32_t, int32_t) {}

}  // namespace lcdui
