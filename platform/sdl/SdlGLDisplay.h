#pragma once

#include <atomic>
#include <memory>

#include "platform/sdl/SdlGLContext.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/GLDisplay.h"

namespace platform {

// The GL display in the host's SDL window: the window is remade as an OpenGL
// window of the canvas size, and its close, visibility and exposure become
// the display's notifications.
class SdlGLDisplay final : public GLDisplay {
  public:
    explicit SdlGLDisplay(SdlWindowSystem& windows) : m_windows(windows) {}
    ~SdlGLDisplay() override = default;

    void create(int32_t width, int32_t height) override;
    void destroy() override;
    bool isCreated() const override { return m_context != nullptr; }
    void makeCurrent() override;
    void releaseCurrent() override;
    void swapBuffers() override;
    void setFullScreen(bool on) override;
    bool isCloseRequested() const override;
    bool isVisible() const override;
    bool isActive() const override;
    bool isDirty() const override;

  private:
    uint32_t windowFlags() const;

    SdlWindowSystem& m_windows;
    std::unique_ptr<SdlGLContext> m_context;
    // Read by the host loop, cleared by the drawing thread.
    mutable std::atomic<bool> m_dirty{false};
};

}  // namespace platform
