/*
 * Declares the abstract drawing interface and the constants its arguments use. Colours travel as
 * packed ARGB integers, polygons as two coordinate arrays with separate start offsets. Pixel
 * transfers come in byte, int and short overloads, chosen by the element type of the caller's
 * array.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lcdui {
class Image;
}

namespace extensions::nokia {

// Nokia's extended drawing: translucent colours, flipped images, polygons.
class DirectGraphics {
  public:
    // The flips are separate bits, 1 << 13 and 1 << 14, so both fit in one argument: 8192 | 16384
    // = 24576. The rotations are plain degree counts and do not combine as bits: 90 | 180 gives
    // 254, not 270.
    static constexpr int32_t FLIP_HORIZONTAL = 8192, FLIP_VERTICAL = 16384, ROTATE_90 = 90,
                             ROTATE_180 = 180, ROTATE_270 = 270;
    // From 332 upwards the digits spell the channel widths in the order the name gives: 565 is
    // five bits of red, six of green and five of blue. The values are labels to compare, not
    // masks.
    static constexpr int32_t TYPE_BYTE_1_GRAY = 1, TYPE_BYTE_1_GRAY_VERTICAL = -1,
                             TYPE_BYTE_2_GRAY = 2, TYPE_BYTE_4_GRAY = 4, TYPE_BYTE_8_GRAY = 8,
                             TYPE_BYTE_332_RGB = 332, TYPE_USHORT_444_RGB = 444,
                             TYPE_USHORT_4444_ARGB = 4444, TYPE_USHORT_555_RGB = 555,
                             TYPE_USHORT_1555_ARGB = 1555, TYPE_USHORT_565_RGB = 565,
                             TYPE_INT_888_RGB = 888, TYPE_INT_8888_ARGB = 8888;

    // Virtual, so that deleting through a DirectGraphics pointer runs the implementation's
    // destructor.
    virtual ~DirectGraphics() = default;

    // manipulation takes a flip, both flips combined, a rotation, or 0 for an unchanged picture.
    virtual void drawImage(const std::shared_ptr<lcdui::Image>& img, int32_t x, int32_t y,
                           int32_t anchor, int32_t manipulation) = 0;
    // transparencyMask may be null.
    virtual void drawPixels(const std::vector<int8_t>& pixels,
                            const std::vector<int8_t>* transparencyMask, int32_t offset,
                            int32_t scanlength, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t manipulation, int32_t format) = 0;
    // A flag takes the place of the byte overload's separate transparency mask.
    virtual void drawPixels(const std::vector<int32_t>& pixels, bool transparency, int32_t offset,
                            int32_t scanlength, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t manipulation, int32_t format) = 0;
    virtual void drawPixels(const std::vector<int16_t>& pixels, bool transparency, int32_t offset,
                            int32_t scanlength, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t manipulation, int32_t format) = 0;
    // Corner i is (xPoints[xOffset + i], yPoints[yOffset + i]). The offsets are independent, so
    // one array can serve both axes: four x values followed by four y values need offsets 0 and 4.
    virtual void drawPolygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                             const std::vector<int32_t>& yPoints, int32_t yOffset, int32_t nPoints,
                             int32_t argbColor) = 0;
    virtual void drawTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3, int32_t argbColor) = 0;
    virtual void fillPolygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                             const std::vector<int32_t>& yPoints, int32_t yOffset, int32_t nPoints,
                             int32_t argbColor) = 0;
    virtual void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3, int32_t argbColor) = 0;
    virtual int32_t getAlphaComponent() = 0;
    virtual int32_t getNativePixelFormat() = 0;
    // transparencyMask may be null.
    virtual void getPixels(std::vector<int8_t>& pixels, std::vector<int8_t>* transparencyMask,
                           int32_t offset, int32_t scanlength, int32_t x, int32_t y, int32_t width,
                           int32_t height, int32_t format) = 0;
    // The array is a non-const reference because it is the destination.
    virtual void getPixels(std::vector<int32_t>& pixels, int32_t offset, int32_t scanlength,
                           int32_t x, int32_t y, int32_t width, int32_t height, int32_t format) = 0;
    virtual void getPixels(std::vector<int16_t>& pixels, int32_t offset, int32_t scanlength,
                           int32_t x, int32_t y, int32_t width, int32_t height, int32_t format) = 0;
    // Alpha is the top byte, so 0x80FF0000 is half-transparent red and arrives here as a negative
    // int32_t.
    virtual void setARGBColor(int32_t argbColor) = 0;
};

}  // namespace extensions::nokia
