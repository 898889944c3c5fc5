#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A picture of 0xAARRGGBB pixels, not premultiplied, rows top to bottom.
// It remembers when every pixel is known to be opaque, which lets drawing
// copy it instead of blending it; any write through the plain accessors
// forgets that.
class RasterImage {
  public:
    RasterImage(int32_t width, int32_t height, uint32_t fill = 0);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    uint32_t* pixels() {
        m_opaque = false;
        return m_pixels.data();
    }
    const uint32_t* pixels() const { return m_pixels.data(); }
    uint32_t* row(int32_t y) {
        m_opaque = false;
        return m_pixels.data() + static_cast<size_t>(y) * m_width;
    }
    const uint32_t* row(int32_t y) const {
        return m_pixels.data() + static_cast<size_t>(y) * m_width;
    }
    uint32_t pixel(int32_t x, int32_t y) const { return row(y)[x]; }
    void setPixel(int32_t x, int32_t y, uint32_t argb) { row(y)[x] = argb; }

    // True only while every pixel is known to have alpha 255.
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    // A row for source-over compositing, which keeps an opaque picture
    // opaque, so the flag stays as it is.
    uint32_t* compositingRow(int32_t y) {
        return m_pixels.data() + static_cast<size_t>(y) * m_width;
    }

  private:
    int32_t m_width;
    int32_t m_height;
    bool m_opaque;
    std::vector<uint32_t> m_pixels;
};

}  // namespace platform
