#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/raster/RasterImage.h"

namespace platform {

// The system image decoder: any PNG (every bit depth, colour type and
// interlacing) to ARGB, on libpng. Gamma and colour chunks are not applied.
class ImageDecoder {
  public:
    // Declared sizes beyond these are refused before anything is allocated.
    static constexpr int32_t MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 26;

    // The complete picture, or none when the bytes are not a readable PNG.
    static std::shared_ptr<RasterImage> decode(std::span<const uint8_t> bytes);
};

}  // namespace platform
