#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A picture of 0xAARRGGBB pixels, not premultiplied, rows top to bottom.
class RasterImage {
public:
    RasterImage(int32_t width, int32_t height, uint32_t fill = 0);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    uint32_t* pixels() { return m_pixels.data(); }
    const uint32_t* pixels() const { return m_pixels.data(); }
    uint32_t* row(int32_t y) { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    const uint32_t* row(int32_t y) const {
        return m_pixels.data() + static_cast<size_t>(y) * m_width;
    }
    uint32_t pixel(int32_t x, int32_t y) const { return row(y)[x]; }
    void setPixel(int32_t x, int32_t y, uint32_t argb) { row(y)[x] = argb; }

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_pixels;
};

}  // namespace platform
