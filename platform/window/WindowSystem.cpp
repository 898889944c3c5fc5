/*
 * Owns the process's one window system; windowSystem() throws while none is installed, which
 * hasWindowSystem() tells beforehand, and installing another destroys the previous one.
 */
#include "platform/window/WindowSystem.h"

#include "base/Errors.h"

namespace platform {
namespace {
std::unique_ptr<WindowSystem>& installed() {
    static std::unique_ptr<WindowSystem> system;
    return system;
}
}  // namespace

WindowSystem& windowSystem() {
    if (!installed()) throw base::IllegalStateException("no window system installed");
    return *installed();
}

void installWindowSystem(std::unique_ptr<WindowSystem> system) {
    installed() = std::move(system);
}

bool hasWindowSystem() {
    return installed() != nullptr;
}

}  // namespace platform
