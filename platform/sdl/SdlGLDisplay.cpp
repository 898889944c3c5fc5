#include "platform/sdl/SdlGLDisplay.h"

#include <SDL.h>

#include "base/Errors.h"

namespace platform {

void SdlGLDisplay::create(int32_t width, int32_t height) {
    // Windows and their contexts are made on the window thread; the context
    // is released there and taken by whichever thread draws.
    m_windows.runOnWindowThreadAndWait([&] {
        SdlGLContext::requestAttributes();
        SDL_Window* window = m_windows.useOpenGL(width, height);
        m_context = std::make_unique<SdlGLContext>(window);
    });
}

void SdlGLDisplay::destroy() {
    // Deleting a context that is current elsewhere is allowed; it goes when
    // released. The window stays until the process ends.
    m_context.reset();
}

void SdlGLDisplay::makeCurrent() {
    SDL_Window* window = m_windows.glWindow();
    if (!m_context || !window) throw base::IllegalStateException("no OpenGL display");
    m_context->makeCurrent(window);
}

void SdlGLDisplay::releaseCurrent() {
    if (m_context) m_context->releaseCurrent(m_windows.glWindow());
}

void SdlGLDisplay::swapBuffers() {
    if (SDL_Window* window = m_windows.glWindow()) SDL_GL_SwapWindow(window);
    m_dirty = false;
}

void SdlGLDisplay::setFullScreen(bool on) {
    m_windows.runOnWindowThreadAndWait([&] {
        if (SDL_Window* window = m_windows.glWindow()) {
            SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
    });
}

uint32_t SdlGLDisplay::windowFlags() const {
    SDL_Window* window = m_windows.glWindow();
    return window ? SDL_GetWindowFlags(window) : 0;
}

bool SdlGLDisplay::isCloseRequested() const {
    return m_windows.closeRequested();
}

bool SdlGLDisplay::isVisible() const {
    const uint32_t flags = windowFlags();
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

bool SdlGLDisplay::isActive() const {
    return (windowFlags() & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool SdlGLDisplay::isDirty() const {
    if (m_windows.takeExposed()) m_dirty = true;
    return m_dirty;
}

}  // namespace platform
