#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class RasterGraphics;

// A system font as the raster drawing context uses it. The font layer
// implements it; the context only forwards its text calls here.
class TextRenderer {
  public:
    virtual ~TextRenderer() = default;

    // Draws s with its baseline starting at (x, y) in g's coordinates, in g's
    // colour and under g's clip (RasterGraphics::drawMask does both).
    virtual void drawString(RasterGraphics& g, std::u16string_view s, int32_t x, int32_t y) = 0;
    virtual int32_t stringWidth(std::u16string_view s) const = 0;
};

}  // namespace platform
