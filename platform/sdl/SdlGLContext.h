#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform {

// An OpenGL compatibility-profile context (RGBA8, depth 24, double-buffered)
// made for an SDL window; deleted with the object. Never a core profile: the
// drawing uses the fixed-function pipeline.
class SdlGLContext {
  public:
    // Sets the attributes the next GL window and context are made with.
    static void requestAttributes();

    // Raises IllegalStateException when SDL cannot make the context. It is
    // released from the calling thread before the constructor returns.
    explicit SdlGLContext(SDL_Window* window);
    ~SdlGLContext();
    SdlGLContext(const SdlGLContext&) = delete;
    SdlGLContext& operator=(const SdlGLContext&) = delete;

    void makeCurrent(SDL_Window* window);
    void releaseCurrent(SDL_Window* window);

  private:
    void* m_context = nullptr;
};

}  // namespace platform
