/*
 * Switches the window between full-screen and windowed mode by taking it down and setting it up
 * again on a detached thread.
 */
#include "emulator/profile/desktop/Util.h"

#include <memory>

#include "base/Clock.h"
#include "base/ThreadEntry.h"
#include "emulator/core/HostState.h"

using core::DesktopServicesHook;
using core::HostState;

namespace desktop {

bool Util::getFullscreen() {
    return HostState::emuFullScreenEnabled;
}

void Util::setFullscreen(bool on) {
    base::ThreadEntry::startDetached("full-screen switch",
                                     [task = std::make_shared<Util>(on)] { task->run(); });
}

void Util::run() {
    DesktopServicesHook* hook = HostState::desktopServicesHook.load();
    // Without a registered hook the request is dropped; it is not retried.
    if (!hook) return;
    hook->setdownWindowAndWait();
    base::sleepMillis(50);
    hook->setupWindowAndWait(fullScreen);
}

}  // namespace desktop
