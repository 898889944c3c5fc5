#pragma once

#include <cstdint>
#include <memory>

#include "platform/raster/RasterImage.h"

namespace lcdui {
class Image;
}

namespace host {

// Handset image to ARGB picture: every pixel of getRGB, row by row.
class ImageConverter {
  public:
    static constexpr int32_t IMAGE_OFFSET_TOP_LEFT_X = 0;
    static constexpr int32_t IMAGE_OFFSET_TOP_LEFT_Y = 0;
    static constexpr int32_t RGB_DATA_ARRAY_FIRST_PIXEL_INDEX = 0;

    static std::shared_ptr<platform::RasterImage> convertImage(
        const std::shared_ptr<lcdui::Image>& image);
};

}  // namespace host
