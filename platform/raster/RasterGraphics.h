#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/ProcessState.h"
#include "platform/raster/DrawingState.h"
#include "platform/raster/RasterImage.h"
#include "platform/raster/TextRenderer.h"

namespace platform {

// Drawing context on a RasterImage, with the pixel rules of the classic
// desktop 2D API and no anti-aliasing: fillRect(x, y, w, h) covers w x h
// pixels, outlines cover (w + 1) x (h + 1), lines include both end points,
// polygons and curves are filled and outlined as that API's default hints
// do (ShapeSpans gives every shape's pixels), images are composited
// source-over with nearest-neighbour scaling by a truncated 32.32
// fixed-point step.
// Coordinates are relative to the translated origin; the clip is kept in
// raster coordinates and is always inside the raster.
class RasterGraphics {
  public:
    // A context on target with the whole raster as clip, no translation,
    // opaque white and the default font.
    explicit RasterGraphics(std::shared_ptr<RasterImage> target);

    const std::shared_ptr<RasterImage>& target() const { return m_target; }

    // Clip: replaced by or intersected with a rectangle in user coordinates.
    void setClip(int32_t x, int32_t y, int32_t width, int32_t height);
    void clipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // The clip in raster coordinates (x, y, width, height).
    int32_t clipLeft() const { return m_state.clipX0; }
    int32_t clipTop() const { return m_state.clipY0; }
    int32_t clipWidth() const { return m_state.clipX1 - m_state.clipX0; }
    int32_t clipHeight() const { return m_state.clipY1 - m_state.clipY0; }

    void translate(int32_t dx, int32_t dy);
    int32_t originX() const { return m_state.originX; }
    int32_t originY() const { return m_state.originY; }

    // 0xAARRGGBB; shapes are composited with it source-over.
    void setColor(uint32_t argb) { m_state.colour = argb; }
    uint32_t color() const { return m_state.colour; }

    struct ProcessData {
        // The font a new context starts with; the system font layer sets it.
        std::shared_ptr<TextRenderer> defaultFont;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& defaultFont = base::ProcessState::of<ProcessData>().defaultFont;

    void setFont(std::shared_ptr<TextRenderer> font) { m_state.font = std::move(font); }
    const std::shared_ptr<TextRenderer>& font() const { return m_state.font; }

    // Clip, origin, colour and font as one value. setState bounds the clip
    // to the raster again, so a state taken from another context is safe.
    const DrawingState& state() const { return m_state; }
    void setState(const DrawingState& state);
    // A stack of saved states, in the manner of a painter's save/restore;
    // restore with nothing saved changes nothing.
    void save() { m_saved.push_back(m_state); }
    void restore();
    // Only the clip (and the rectangle last given to setClip) of a state.
    void restoreClip(const DrawingState& state);

    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void drawRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                       int32_t arcHeight);
    void fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                       int32_t arcHeight);
    // Angles in degrees, counter-clockwise from three o'clock, measured on the
    // bounding box as if it were square (45 degrees points at its corner).
    void drawArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                 int32_t arcAngle);
    void fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                 int32_t arcAngle);
    // Even-odd filled polygon; xs and ys give the corners.
    void fillPolygon(std::span<const int32_t> xs, std::span<const int32_t> ys);

    // The whole image with its top-left corner at (x, y).
    void drawImage(const RasterImage& image, int32_t x, int32_t y);
    // The same, only where the rectangle (in user coordinates) meets the
    // clip: as clipRect, drawImage and the clip put back, without touching
    // the state, which is what a glyph of an image font is drawn with.
    void drawImageWithin(const RasterImage& image, int32_t x, int32_t y, int32_t cutX, int32_t cutY,
                         int32_t cutWidth, int32_t cutHeight);
    // The source rectangle (sx1, sy1)-(sx2, sy2) scaled into the destination
    // rectangle (dx1, dy1)-(dx2, dy2); swapped corners mirror the picture.
    void drawImage(const RasterImage& image, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2,
                   int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2);

    // Text through the font; nothing without one.
    void drawString(std::u16string_view s, int32_t x, int32_t y);
    // Pixels of a width x height coverage mask (non-zero = ink) drawn in the
    // current colour with the mask's top-left at (x, y); for text renderers.
    void drawMask(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* mask,
                  int32_t stride);

    // Source-over of one 0xAARRGGBB pixel onto another, neither premultiplied.
    static uint32_t sourceOver(uint32_t src, uint32_t dst);

  private:
    // A horizontal run [x0, x1) of raster row y, already clipped.
    void blendSpan(int32_t y, int32_t x0, int32_t x1);
    // The shapes' runs blended in the current colour.
    auto blender() {
        return [this](int32_t y, int32_t x0, int32_t x1) { blendSpan(y, x0, x1); };
    }
    // Plots one pixel given in raster coordinates when inside the clip.
    void plot(int64_t x, int64_t y);
    // The image with its corner at (X, Y) in raster coordinates, cut to
    // [x0, x1) x [y0, y1), which lies inside the raster.
    void compositeImage(const RasterImage& image, int64_t X, int64_t Y, int64_t x0, int64_t y0,
                        int64_t x1, int64_t y1);

    std::shared_ptr<RasterImage> m_target;
    DrawingState m_state;
    std::vector<DrawingState> m_saved;
};

}  // namespace platform
