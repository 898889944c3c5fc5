#pragma once

#include <cstdint>
#include <memory>

#include "platform/raster/TextRenderer.h"

namespace platform {

// What a raster drawing context draws with, as one value that can be saved
// and put back whole.
struct DrawingState {
    // The clip in raster coordinates, [x0, x1) x [y0, y1), always inside the
    // raster (empty when x0 == x1 or y0 == y1).
    int32_t clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    // The rectangle last given to setClip, in the user coordinates of that
    // call (before it was cut to the raster); zero before any.
    int32_t requestedClipX = 0, requestedClipY = 0;
    int32_t requestedClipWidth = 0, requestedClipHeight = 0;
    // Translation of the user origin in raster pixels.
    int32_t originX = 0, originY = 0;
    // 0xAARRGGBB; new contexts draw in opaque white, as the desktop API's
    // image contexts do.
    uint32_t colour = 0xFFFFFFFFu;
    std::shared_ptr<TextRenderer> font;
};

}  // namespace platform
