#include "emulator/host/OpenGLHost.h"

#include <optional>

#include "base/Clock.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/host/HostSettings.h"
#include "platform/window/GLDisplay.h"

using core::GLContextScope;
using core::GLMaster;
using core::HostState;

namespace host {

void OpenGLHost::start() {
    // Before the application exists nothing paints, so the game thread is not
    // held: the set-up waits for the window thread, which may want to hold it.
    if (GLMaster::enabled) GLMaster::initialize();
}

void OpenGLHost::switchScreenMode(bool fullScreen) {
    // Remaking the window would pull the display from under a paint; not held,
    // for the same reason as the set-up.
    GLMaster::toggleFullScreen(fullScreen);
    HostSettings::saveFullScreen(fullScreen);
}

void OpenGLHost::pass() {
    if (!GLMaster::initialized) return;
    platform::GLDisplay* display = platform::glDisplay();
    if (!display) return;
    if (display->isCloseRequested()) {
        FrameHandOff::Hold hold(m_handOff);
        GLMaster::destroy();
        return;
    }
    // The display is repainted by the game thread's next frame; painting
    // here, on the host thread, would race with the game's own state.
    if (!display->isActive()) base::sleepMillis(100);
}

std::unique_ptr<GLContextScope> OpenGLHost::holdForPaint() {
    if (!GLMaster::initialized) return nullptr;
    // The painting thread comes back every frame: binding the context anew
    // each time would cost a round trip to the window system.
    return std::make_unique<GLContextScope>(GLContextScope::Release::KeepUntilNeeded);
}

void OpenGLHost::presentFrame() {
    {
        FrameHandOff::Hold hold(m_handOff);
        std::optional<GLContextScope> kept;
        if (GLMaster::initialized) kept.emplace(GLContextScope::Release::KeepUntilNeeded);
        GLMaster::presentFrame();
    }
    HostState::emuMakePaint = false;
}

std::shared_ptr<platform::RasterImage> OpenGLHost::readDisplay() {
    FrameHandOff::Hold hold(m_handOff);
    return GLMaster::readDisplay();
}

void OpenGLHost::close() {
    if (!GLMaster::initialized) return;
    // A paint that never ends must not keep the process from ending.
    for (int32_t waited = 0; waited < 100; ++waited) {
        FrameHandOff::Hold hold(m_handOff, std::try_to_lock);
        if (hold.owns()) {
            GLMaster::destroy();
            return;
        }
        base::sleepMillis(1);
    }
    GLMaster::initialized = false;
    HostState::emuForceExit = true;
    HostState::hostLoopWake.notify();
}

}  // namespace host
