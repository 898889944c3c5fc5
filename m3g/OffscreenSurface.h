#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "m3g/GLApi.h"

namespace platform {
class RasterImage;
}

namespace m3g {

class Image2D;

// The framebuffer a target other than the screen is drawn in: a mutable
// Image2D, or the raster image a Graphics draws into. It starts as the
// target's pixels, so what is not drawn over comes back unchanged, and is
// read back into the target on release.
class OffscreenSurface final {
  public:
    // The target drawn next, whose size the surface takes.
    void drawInto(Image2D& image);
    void drawInto(std::shared_ptr<platform::RasterImage> raster);
    // No target any more.
    void forgetTarget();
    int32_t getWidth() const;
    int32_t getHeight() const;

    // Makes and binds a framebuffer of the target's size with a depth buffer
    // and draws the target's pixels into it; a framebuffer GL cannot complete
    // is an IllegalStateException (close still cleans up).
    void open(GLApi& gl);
    // Reads the framebuffer back into the target: an Image2D whole, a raster
    // only inside the clip, which is the renderer's to change.
    void copyToTarget(GLApi& gl, int32_t clipX, int32_t clipY, int32_t clipWidth,
                      int32_t clipHeight);
    // Binds the display's framebuffer again and deletes what open made.
    void close(GLApi& gl);

  private:
    // The target's pixels bottom row first, as GL holds them.
    void fillFromTarget();

    Image2D* image = nullptr;
    std::shared_ptr<platform::RasterImage> raster;
    int32_t width = 0;
    int32_t height = 0;
    int32_t framebuffer = 0;
    int32_t colorBuffer = 0;
    int32_t depthBuffer = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace m3g
