#pragma once

#include <cstdint>
#include <memory>

#include "emulator/core/GLContextScope.h"
#include "emulator/host/FrameHandOff.h"
#include "platform/raster/RasterImage.h"

namespace host {

// The host's steps on the OpenGL path: the display's set-up on the host
// thread, the per-pass look at the display, presenting a painted frame where
// the raster path hands its frame to the window thread, and reading the
// display back for a screenshot. GL work outside a paint holds the game
// thread first, then takes the context, in that order everywhere.
class OpenGLHost final {
  public:
    explicit OpenGLHost(FrameHandOff& handOff) : m_handOff(handOff) {}
    OpenGLHost(const OpenGLHost&) = delete;
    OpenGLHost& operator=(const OpenGLHost&) = delete;

    // Sets up the GL display when "-3d" asked for it (host thread).
    void start();
    // A host-loop pass's look at the display: closing it ends the host.
    void pass();
    // The full-screen switch on the OpenGL path: the display switches in place.
    void switchScreenMode(bool fullScreen);
    // The GL context for a whole paint on the calling thread; none on the raster path.
    static std::unique_ptr<core::GLContextScope> holdForPaint();
    // Shows the painted frame; on the thread that painted.
    void presentFrame();
    // What the GL display shows (a screenshot's picture), on request only.
    std::shared_ptr<platform::RasterImage> readDisplay();
    // Leaving the host: the display goes, unless a paint never ends.
    void close();

  private:
    FrameHandOff& m_handOff;
};

}  // namespace host
