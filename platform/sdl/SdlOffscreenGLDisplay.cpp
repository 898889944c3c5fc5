/*
 * Builds a hidden OpenGL window and its context on SDL's offscreen driver. create() starts video,
 * then the window, then the context, and destroy() undoes whatever part of that exists, so it
 * serves failed creation, re-creation and destruction alike.
 */
#include "platform/sdl/SdlOffscreenGLDisplay.h"

#include <SDL.h>

#include <string>

#include "base/Errors.h"

namespace platform {

SdlOffscreenGLDisplay::~SdlOffscreenGLDisplay() {
    destroy();
}

void SdlOffscreenGLDisplay::create(int32_t width, int32_t height) {
    destroy();
    // The driver is chosen while video initialises, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw base::IllegalStateException(std::string("offscreen video: ") + SDL_GetError());
    }
    m_videoStarted = true;
    SdlGLContext::requestAttributes();
    m_window.reset(
        SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!m_window) {
        // Copied before the cleanup, whose SDL calls may replace the error text.
        const std::string reason = SDL_GetError();
        destroy();
        throw base::IllegalStateException("offscreen surface: " + reason);
    }
    try {
        m_context = std::make_unique<SdlGLContext>(m_window.get());
    } catch (...) {
        destroy();
        throw;
    }
}

void SdlOffscreenGLDisplay::destroy() {
    m_context.reset();
    m_window.reset();
    // SDL counts subsystem starts, so only a start made here is matched with a quit, even when
    // destroy() runs twice.
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoStarted = false;
}

void SdlOffscreenGLDisplay::makeCurrent() {
    if (!m_context) throw base::IllegalStateException("no OpenGL display");
    m_context->makeCurrent(m_window.get());
}

void SdlOffscreenGLDisplay::releaseCurrent() {
    if (m_context) m_context->releaseCurrent(m_window.get());
}

void SdlOffscreenGLDisplay::swapBuffers() {
    if (m_window) SDL_GL_SwapWindow(m_window.get());
}

}  // namespace platform
