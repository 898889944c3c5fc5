/*
 * Serves the renderer's context interface by forwarding to the emulator's GL master and context
 * scope. A single instance holds a scope from beginRendering to endRendering, with the 3D frame
 * opened and closed inside it.
 */
#include "m3g/DisplayGLContext.h"

#include "emulator/core/GLMaster.h"

namespace m3g {

DisplayGLContext& DisplayGLContext::instance() {
    // Threads that meet here on first use wait for one construction and get the same object.
    std::call_once(s_made, [] { s_instance.reset(new DisplayGLContext()); });
    return *s_instance;
}

GLApi& DisplayGLContext::api() {
    return calls;
}

int32_t DisplayGLContext::getDisplayWidth() const {
    return core::GLMaster::modeWidth;
}

int32_t DisplayGLContext::getDisplayHeight() const {
    return core::GLMaster::modeHeight;
}

bool DisplayGLContext::isAvailable() const {
    return core::GLMaster::initialized.load();
}

void DisplayGLContext::beginRendering(Surface surface) {
    // The scope is taken before the frame begins and endRendering drops it last, so both frame
    // calls run with it held.
    held.emplace();
    core::GLMaster::begin3DFrame(surface == Surface::DISPLAY ? core::GLMaster::Frame3D::ON_DISPLAY
                                                             : core::GLMaster::Frame3D::OFFSCREEN);
}

void DisplayGLContext::endRendering() {
    core::GLMaster::end3DFrame();
    held.reset();
}

uint64_t DisplayGLContext::generation() const {
    return core::GLContextScope::generation();
}

void DisplayGLContext::releaseTexture(int32_t name, uint64_t generation) {
    core::GLContextScope::releaseTexture(static_cast<uint32_t>(name), generation);
}

}  // namespace m3g
