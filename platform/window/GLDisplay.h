#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A drawing surface with an OpenGL compatibility-profile context (RGBA, 8 bits
// a channel, 24-bit depth buffer) of a fixed size. The context is current on
// no thread until makeCurrent(); a thread that drew releases it again, so
// whoever draws next can take it.
class GLDisplay {
  public:
    virtual ~GLDisplay() = default;

    // Creates the surface and its context; raises an Exception when either
    // cannot be made. Vertical sync is asked for, and a refusal is no failure.
    virtual void create(int32_t width, int32_t height) = 0;
    virtual void destroy() = 0;
    virtual bool isCreated() const = 0;

    // Binds the context to the calling thread, or releases it from it.
    virtual void makeCurrent() = 0;
    virtual void releaseCurrent() = 0;
    // Shows the drawn frame; on the thread that holds the context.
    virtual void swapBuffers() = 0;
    virtual void setFullScreen(bool on) = 0;

    // Notifications of the window around the surface, read by the host loop.
    virtual bool isCloseRequested() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isActive() const = 0;
    // True when the window system damaged the surface since the last swap.
    virtual bool isDirty() const = 0;
};

// The process's GL display, chosen at start-up by whoever owns it (none until
// then: the OpenGL path then fails to start and the raster path draws);
// nullptr takes it down again. A reset forgets it, as it does the window
// system.
GLDisplay* glDisplay();
void installGLDisplay(GLDisplay* display);

}  // namespace platform
