/*
 * Answers size and readiness from the host's GL master and brackets drawing with a scope object:
 * beginRendering constructs it, and endRendering restores the 2D state while it still exists, then
 * destroys it.
 */
#include "m3g/DisplayGLContext.h"

#include "emulator/core/GLMaster.h"

namespace m3g {

DisplayGLContext& DisplayGLContext::instance() {
    static DisplayGLContext context;
    return context;
}

GLApi& DisplayGLContext::api() {
    return calls;
}

int32_t DisplayGLContext::getDisplayWidth() const {
    return host::GLMaster::modeWidth;
}

int32_t DisplayGLContext::getDisplayHeight() const {
    return host::GLMaster::modeHeight;
}

bool DisplayGLContext::isAvailable() const {
    return host::GLMaster::initialized.load();
}

void DisplayGLContext::beginRendering() {
    held.emplace();
}

void DisplayGLContext::endRendering() {
    host::GLMaster::restore2DState();
    held.reset();
}

}  // namespace m3g
