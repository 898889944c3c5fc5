/*
 * Declares the raster implementation of DirectGraphics, made for one profile Graphics. The public
 * polygon calls go through polygon, which checks and copies the ranges, and then join the triangle
 * calls in shape, which fills or calls outline. The current colour is stored on the surface rather
 * than here, so objects sharing a surface share that colour.
 */
#pragma once

#include <memory>
#include <span>

#include "emulator/profile/extensions/nokia/DirectGraphics.h"
#include "platform/raster/RasterGraphics.h"

namespace lcdui {
class Graphics;
}

namespace extensions::nokia {

// DirectGraphics on the raster surface of a profile Graphics. It draws
// straight onto that surface, never through OpenGL, and leaves the profile
// Graphics' own colour alone.
class DirectGraphicsImpl final : public DirectGraphics {
  public:
    // g must outlive any use of gfx, which is a plain pointer to it.
    explicit DirectGraphicsImpl(lcdui::Graphics& g);

    // Throws NullPointerException for a null img. Flips and the half turn mirror within the same
    // box; quarter turns draw the picture unturned over red.
    void drawImage(const std::shared_ptr<lcdui::Image>& img, int32_t x, int32_t y, int32_t anchor,
                   int32_t manipulation) override;
    // This and the two overloads below only log the call and leave the surface as it was.
    void drawPixels(const std::vector<int8_t>& pixels, const std::vector<int8_t>* transparencyMask,
                    int32_t offset, int32_t scanlength, int32_t x, int32_t y, int32_t width,
                    int32_t height, int32_t manipulation, int32_t format) override;
    void drawPixels(const std::vector<int32_t>& pixels, bool transparency, int32_t offset,
                    int32_t scanlength, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t manipulation, int32_t format) override;
    void drawPixels(const std::vector<int16_t>& pixels, bool transparency, int32_t offset,
                    int32_t scanlength, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t manipulation, int32_t format) override;
    // Throws NegativeArraySizeException for a negative nPoints and ArrayIndexOutOfBoundsException
    // when a range leaves its array. With nPoints 0 nothing is drawn.
    void drawPolygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                     const std::vector<int32_t>& yPoints, int32_t yOffset, int32_t nPoints,
                     int32_t argbColor) override;
    void drawTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                      int32_t argbColor) override;
    // Makes the same checks as drawPolygon, since both go through polygon.
    void fillPolygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                     const std::vector<int32_t>& yPoints, int32_t yOffset, int32_t nPoints,
                     int32_t argbColor) override;
    void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                      int32_t argbColor) override;
    // Between 0 and 255. Colours passed to the polygon and triangle calls do not show up here,
    // because shape restores the previous one.
    int32_t getAlphaComponent() override;
    int32_t getNativePixelFormat() override;
    // The caller's arrays are left unchanged by all three overloads.
    void getPixels(std::vector<int8_t>& pixels, std::vector<int8_t>* transparencyMask,
                   int32_t offset, int32_t scanlength, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t format) override;
    void getPixels(std::vector<int32_t>& pixels, int32_t offset, int32_t scanlength, int32_t x,
                   int32_t y, int32_t width, int32_t height, int32_t format) override;
    void getPixels(std::vector<int16_t>& pixels, int32_t offset, int32_t scanlength, int32_t x,
                   int32_t y, int32_t width, int32_t height, int32_t format) override;
    // Polygon and triangle calls bring their own colour instead of using this one.
    void setARGBColor(int32_t argbColor) override;

    // The profile Graphics this was made for (not owned) and its raster surface.
    lcdui::Graphics* gfx;
    // Shared ownership keeps the surface alive as long as this object; it may be null.
    std::shared_ptr<platform::RasterGraphics> sg;

  private:
    // Returns *sg or throws NullPointerException, so drawing code should use this instead of
    // reading sg directly.
    platform::RasterGraphics& surface();
    // The outline through the corners, each pixel blended once where edges meet.
    void outline(std::span<const int32_t> xs, std::span<const int32_t> ys);
    // fill chooses between filling and outlining once the ranges are copied.
    void polygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                 const std::vector<int32_t>& yPoints, int32_t yOffset, int32_t nPoints,
                 int32_t argbColor, bool fill);
    // Spans let the triangles' local arrays and the polygons' copied vectors share this path.
    void shape(std::span<const int32_t> xs, std::span<const int32_t> ys, int32_t argbColor,
               bool fill);
};

}  // namespace extensions::nokia
