#pragma once

#include <cstdint>

#include "m3g/GLApi.h"

namespace m3g {

// The current OpenGL context as the renderer sees it: its calls and the size
// of the display surface the 2D back end draws on. The platform's GL display
// provides it; the renderer never makes a context of its own.
class GLContext {
  public:
    virtual ~GLContext() = default;

    virtual GLApi& api() = 0;
    virtual int32_t getDisplayWidth() const = 0;
    virtual int32_t getDisplayHeight() const = 0;
    // False: there is nothing to draw on, and binding fails.
    virtual bool isAvailable() const { return true; }
    // Around each binding: a context shared with other threads is held from
    // bind to release, and the 2D side's state is put back at the end.
    virtual void beginRendering() {}
    virtual void endRendering() {}

  protected:
    GLContext() = default;
};

}  // namespace m3g
