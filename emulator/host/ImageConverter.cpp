/*
 * Copies the pixels of a handset image into a new raster picture of the same size; the caller must
 * pass a non-null image.
 */
#include "emulator/host/ImageConverter.h"

#include <vector>

#include "emulator/profile/lcdui/Image.h"

namespace host {

std::shared_ptr<platform::RasterImage> ImageConverter::convertImage(
    const std::shared_ptr<lcdui::Image>& image) {
    const int32_t w = image->getWidth(), h = image->getHeight();
    // Widened before multiplying, so the product is computed in size_t.
    std::vector<int32_t> rgb(static_cast<size_t>(w) * h);
    image->getRGB(rgb, RGB_DATA_ARRAY_FIRST_PIXEL_INDEX, w, IMAGE_OFFSET_TOP_LEFT_X,
                  IMAGE_OFFSET_TOP_LEFT_Y, w, h);
    auto picture = std::make_shared<platform::RasterImage>(w, h);
    for (size_t i = 0; i < rgb.size(); ++i) picture->pixels()[i] = static_cast<uint32_t>(rgb[i]);
    return picture;
}

}  // namespace host
