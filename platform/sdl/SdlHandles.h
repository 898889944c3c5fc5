#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Cursor;

namespace platform {

// Frees each SDL object with its own destroy call.
struct SdlDeleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Surface* surface) const;
    void operator()(SDL_Cursor* cursor) const;
};

// Sole owners of SDL objects. A texture dies with its renderer and a renderer
// with its window, so owners release them in that order.
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlCursorHandle = std::unique_ptr<SDL_Cursor, SdlDeleter>;

}  // namespace platform
