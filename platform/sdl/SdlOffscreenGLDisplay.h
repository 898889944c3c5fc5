#pragma once

#include <memory>

#include "platform/sdl/SdlGLContext.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/window/GLDisplay.h"

namespace platform {

// The GL display of the headless window system: SDL's offscreen video driver,
// whose contexts come from EGL on a surface no screen shows (Mesa's llvmpipe
// where there is no GPU). It owns SDL's video for its lifetime, so it is used
// only where no SDL window system runs.
class SdlOffscreenGLDisplay final : public GLDisplay {
  public:
    SdlOffscreenGLDisplay() = default;
    ~SdlOffscreenGLDisplay() override;

    void create(int32_t width, int32_t height) override;
    void destroy() override;
    bool isCreated() const override { return m_context != nullptr; }
    void makeCurrent() override;
    void releaseCurrent() override;
    void swapBuffers() override;
    void setFullScreen(bool) override {}
    bool isCloseRequested() const override { return false; }
    bool isVisible() const override { return true; }
    bool isActive() const override { return true; }
    bool isDirty() const override { return false; }

  private:
    bool m_videoStarted = false;
    SdlWindowHandle m_window;
    std::unique_ptr<SdlGLContext> m_context;
};

}  // namespace platform
