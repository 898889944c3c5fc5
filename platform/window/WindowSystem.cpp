/*
 * Both lookups read the slot that installWindowSystem() fills; windowSystem() turns an empty one
 * into an exception, so code that may run without a window system asks hasWindowSystem() first.
 */
#include "platform/window/WindowSystem.h"

#include "base/Errors.h"
#include "base/InstalledService.h"

namespace platform {
namespace {
using Installed = base::InstalledService<WindowSystem>;
}  // namespace

WindowSystem& windowSystem() {
    WindowSystem* system = Installed::get();
    if (!system) throw base::IllegalStateException("no window system installed");
    return *system;
}

void installWindowSystem(WindowSystem* system) {
    Installed::install(system);
}

bool hasWindowSystem() {
    return Installed::get() != nullptr;
}

}  // namespace platform
