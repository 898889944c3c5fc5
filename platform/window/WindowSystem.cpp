#include "platform/window/WindowSystem.h"

#include <atomic>

#include "base/Errors.h"
#include "base/ProcessState.h"

namespace platform {
namespace {

struct InstalledWindowSystem {
    std::atomic<WindowSystem*> system{nullptr};
};

std::atomic<WindowSystem*>& installed() {
    return base::ProcessState::of<InstalledWindowSystem>().system;
}

}  // namespace

WindowSystem& windowSystem() {
    WindowSystem* system = installed().load();
    if (!system) throw base::IllegalStateException("no window system installed");
    return *system;
}

void installWindowSystem(WindowSystem* system) {
    installed() = system;
}

bool hasWindowSystem() {
    return installed().load() != nullptr;
}

}  // namespace platform
