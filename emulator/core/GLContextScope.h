#pragma once

#include <cstdint>

namespace host {

// Holds the OpenGL display's context on the calling thread for the scope's
// lifetime: one thread at a time, others wait. Nested scopes on the holding
// thread cost nothing, so the back end takes one around every call while a
// paint holds one for the whole frame. Texture names whose last holder went
// while another thread had the context are deleted at the next acquisition.
class GLContextScope {
  public:
    // Raises IllegalStateException when there is no display to draw on.
    GLContextScope();
    ~GLContextScope();
    GLContextScope(const GLContextScope&) = delete;
    GLContextScope& operator=(const GLContextScope&) = delete;

    static bool heldHere();
    // Deletes the texture name of that context generation: now when this
    // thread holds the context, else on the next thread to take it. Names of
    // an earlier context went with it and are dropped.
    static void releaseTexture(uint32_t name, uint64_t generation);
    // Starts a new context generation (display made or destroyed).
    static uint64_t nextGeneration();
    static uint64_t generation();

  private:
    static void deletePending();
};

}  // namespace host
