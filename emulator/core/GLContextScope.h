#pragma once

#include <cstdint>

namespace core {

// Holds the OpenGL display's context on the calling thread for the scope's
// lifetime: one thread at a time, others wait. Nested scopes on the holding
// thread cost nothing, so the back end takes one around every call while a
// paint holds one for the whole frame. Texture names whose last holder went
// while another thread had the context are deleted at the next acquisition.
//
// Binding a context to a thread is a round trip to the window system on some
// displays, so the thread that draws frame after frame may keep it bound
// between its scopes (KeepUntilNeeded): its next scope then binds nothing.
// A thread that wants the context while another keeps it waits until the
// keeper's scope in progress, or its next one, ends, or the keeper lets go.
class GLContextScope {
  public:
    enum class Release { AtEnd, KeepUntilNeeded };

    // Raises IllegalStateException when there is no display to draw on, or
    // when a thread that keeps the context neither draws nor lets go for
    // seconds. The outermost scope's release applies.
    explicit GLContextScope(Release release = Release::AtEnd);
    ~GLContextScope();
    GLContextScope(const GLContextScope&) = delete;
    GLContextScope& operator=(const GLContextScope&) = delete;

    static bool heldHere();
    // Unbinds the context this thread keeps, if it keeps it: before it blocks
    // on a thread that may want the context. A thread that ends lets go too.
    static void letGo();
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

}  // namespace core
