/*
 * Becomes the host's canvas through its base constructor and throws on both command calls, so
 * neither a command nor a listener is ever stored.
 */
#include "emulator/profile/extensions/nokia/FullCanvas.h"

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"

namespace extensions::nokia {

FullCanvas::FullCanvas() {
    core::DebugOutput::announceClassOpen("com.nokia.mid.ui.FullCanvas");
}

void FullCanvas::addCommand(lcdui::Command*) {
    throw base::IllegalStateException();
}

void FullCanvas::setCommandListener(lcdui::CommandListener*) {
    throw base::IllegalStateException();
}

}  // namespace extensions::nokia
