#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "base/ProcessState.h"
#include "emulator/core/GLContextScope.h"
#include "m3g/GLContext.h"
#include "platform/gl/OpenGLApi.h"

namespace m3g {

// The GL display of the OpenGL back end as the renderer's context: there
// while the back end runs, held from bind to release like every other GL
// user, and handed back to the 2D drawing's own state at release.
class DisplayGLContext final : public GLContext {
  public:
    static DisplayGLContext& instance();

    GLApi& api() override;
    int32_t getDisplayWidth() const override;
    int32_t getDisplayHeight() const override;
    bool isAvailable() const override;
    void beginRendering(Surface surface) override;
    void endRendering() override;

  protected:
    // A new display is a new context: the names of the old one went with it.
    uint64_t generation() const override;
    // As the 2D textures' names: now when held here, else by the next holder.
    void releaseTexture(int32_t name, uint64_t generation) override;

  private:
    // The process's one display context, made on first use (base::ProcessState).
    struct ProcessData {
        std::once_flag s_made;
        std::unique_ptr<DisplayGLContext> s_instance;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& s_made = base::ProcessState::of<ProcessData>().s_made;
    static constinit inline auto& s_instance = base::ProcessState::of<ProcessData>().s_instance;

    DisplayGLContext() = default;

    platform::gl::OpenGLApi calls;
    std::optional<core::GLContextScope> held;
};

}  // namespace m3g
