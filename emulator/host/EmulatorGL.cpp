// The host's steps on the OpenGL path: the display's set-up on the host
// thread, the per-pass look at the display, and presenting a frame where the
// raster path hands its frame to the window thread.
#include <memory>
#include <mutex>

#include "base/Clock.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/host/Emulator.h"
#include "platform/window/GLDisplay.h"

namespace host {

namespace {

// GL work of the host thread keeps the game thread out of its paint, as the
// paint itself does: the one place this file takes the game thread's gate.
// With a patience, gives up after that many milliseconds (no lock then).
std::unique_lock<std::recursive_mutex> holdPainting(int32_t patienceMillis = -1) {
    std::unique_lock<std::recursive_mutex> hold(Emulator::gameThreadGate(), std::defer_lock);
    if (patienceMillis < 0) {
        hold.lock();
        return hold;
    }
    for (int32_t waited = 0; !hold.try_lock() && waited < patienceMillis; ++waited) {
        base::sleepMillis(1);
    }
    return hold;
}

}  // namespace

void Emulator::startOpenGL() {
    // Before the application exists nothing paints, so the gate is not
    // taken: the set-up waits for the window thread, which may want it.
    if (GLMaster::enabled) GLMaster::initialize();
}

void Emulator::switchGLScreenMode() {
    // The display switches in place; remaking the window would pull it from
    // under a paint. Not under the gate, for the same reason as the set-up.
    GLMaster::toggleFullScreen(emuFullScreenEnabled);
    saveSettings();
}

void Emulator::openGLPass() {
    if (!GLMaster::initialized) return;
    platform::GLDisplay* display = platform::glDisplay();
    if (!display) return;
    if (display->isCloseRequested()) {
        auto hold = holdPainting();
        GLMaster::destroy();
        return;
    }
    // The display is repainted by the game thread's next frame; painting
    // here, on the host thread, would race with the game's own state.
    if (!display->isActive()) base::sleepMillis(100);
}

std::unique_ptr<GLContextScope> Emulator::holdGLForPaint() {
    if (!GLMaster::initialized) return nullptr;
    return std::make_unique<GLContextScope>();
}

void Emulator::presentGLFrame() {
    {
        auto hold = holdPainting();
        GLMaster::presentFrame();
    }
    emuMakePaint = false;
}

std::shared_ptr<platform::RasterImage> Emulator::readGLDisplay() {
    auto hold = holdPainting();
    return GLMaster::readDisplay();
}

void Emulator::closeOpenGL() {
    if (!GLMaster::initialized) return;
    // A paint that never ends must not keep the process from ending.
    auto hold = holdPainting(100);
    if (hold.owns_lock()) {
        GLMaster::destroy();
    } else {
        GLMaster::initialized = false;
        emuForceExit = true;
    }
}

}  // namespace host
