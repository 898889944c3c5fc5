#pragma once

#include <cstdint>

namespace m3g {

class GLApi;

// The current OpenGL context as the renderer sees it: its calls and the size
// of the display surface the 2D back end draws on. The platform's GL display
// provides it; the renderer never makes a context of its own.
class GLContext {
  public:
    virtual ~GLContext() = default;

    virtual GLApi& api() = 0;
    virtual int32_t getDisplayWidth() const = 0;
    virtual int32_t getDisplayHeight() const = 0;

  protected:
    GLContext() = default;
};

}  // namespace m3g
