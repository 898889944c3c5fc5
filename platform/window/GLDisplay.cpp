/*
 * Owns the process's one GL display; installing another destroys the previous one, which
 * invalidates pointers taken from glDisplay().
 */
#include "platform/window/GLDisplay.h"

namespace platform {
namespace {

std::unique_ptr<GLDisplay>& installed() {
    static std::unique_ptr<GLDisplay> display;
    return display;
}

}  // namespace

GLDisplay* glDisplay() {
    return installed().get();
}

void installGLDisplay(std::unique_ptr<GLDisplay> display) {
    installed() = std::move(display);
}

}  // namespace platform
