#include "emulator/profile/extensions/nokia/FullCanvas.h"

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"

namespace extensions::nokia {

FullCanvas::FullCanvas() {
    static const bool announced =
        (host::DebugOutput::printlnClassOpen("com.nokia.mid.ui.FullCanvas"), true);
    (void)announced;
}

void FullCanvas::addCommand(lcdui::Command*) {
    throw base::IllegalStateException();
}

void FullCanvas::setCommandListener(lcdui::CommandListener*) {
    throw base::IllegalStateException();
}

}  // namespace extensions::nokia
