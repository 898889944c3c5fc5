/*
 * Makes an OpenGL context for an SDL window and moves it between threads. requestAttributes() has
 * to run before the window is created, because the window's pixel format is chosen from those
 * attributes; the constructor then leaves the context current nowhere, ready for makeCurrent() on
 * the drawing thread.
 */
#include "platform/sdl/SdlGLContext.h"

#include <SDL.h>

#include <string>

#include "base/Errors.h"

namespace platform {

void SdlGLContext::requestAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SdlGLContext::SdlGLContext(SDL_Window* window) {
    m_context = SDL_GL_CreateContext(window);
    if (!m_context) {
        throw base::IllegalStateException(std::string("OpenGL context: ") + SDL_GetError());
    }
    // Vertical sync where the driver offers it; without it frames still come
    // once per repaint, so a refusal changes nothing else.
    SDL_GL_SetSwapInterval(1);
    // SDL makes a new context current on the creating thread, which the swap interval above relies
    // on. It is let go only now, since a context can be current on just one thread at a time.
    SDL_GL_MakeCurrent(window, nullptr);
}

SdlGLContext::~SdlGLContext() {
    if (m_context) SDL_GL_DeleteContext(m_context);
}

void SdlGLContext::makeCurrent(SDL_Window* window) {
    if (SDL_GL_MakeCurrent(window, m_context) != 0) {
        throw base::IllegalStateException(std::string("OpenGL context: ") + SDL_GetError());
    }
}

void SdlGLContext::releaseCurrent(SDL_Window* window) {
    SDL_GL_MakeCurrent(window, nullptr);
}

}  // namespace platform
