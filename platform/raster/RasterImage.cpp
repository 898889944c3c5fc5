/*
 * Builds a picture filled with one pixel value, rejecting negative sizes; a fill with alpha 255
 * starts it as known opaque.
 */
#include "platform/raster/RasterImage.h"

#include "base/Errors.h"

namespace platform {

RasterImage::RasterImage(int32_t width, int32_t height, uint32_t fill)
    : m_width(width), m_height(height), m_opaque((fill >> 24) == 255) {
    if (width < 0 || height < 0) throw base::IllegalArgumentException("negative raster size");
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

}  // namespace platform
