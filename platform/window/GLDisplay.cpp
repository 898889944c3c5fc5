#include "platform/window/GLDisplay.h"

#include <atomic>

#include "base/ProcessState.h"

namespace platform {
namespace {

struct InstalledGLDisplay {
    std::atomic<GLDisplay*> display{nullptr};
};

std::atomic<GLDisplay*>& installed() {
    return base::ProcessState::of<InstalledGLDisplay>().display;
}

}  // namespace

GLDisplay* glDisplay() {
    return installed().load();
}

void installGLDisplay(GLDisplay* display) {
    installed() = display;
}

}  // namespace platform
