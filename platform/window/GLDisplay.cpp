/*
 * glDisplay() hands the slot's pointer on unchecked, so a caller tests it for nullptr before use.
 */
#include "platform/window/GLDisplay.h"

#include "base/InstalledService.h"

namespace platform {

GLDisplay* glDisplay() {
    return base::InstalledService<GLDisplay>::get();
}

void installGLDisplay(GLDisplay* display) {
    base::InstalledService<GLDisplay>::install(display);
}

}  // namespace platform
