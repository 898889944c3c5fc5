/*
 * Draws images, polygons and triangles for the handset's drawing interface onto the raster surface
 * taken from an lcdui Graphics at construction. Polygon and triangle calls meet in shape, which
 * swaps in the call's colour, fills or outlines, and puts the old colour back. setARGBColor
 * instead changes the surface's colour for the drawing that follows. The pixel transfer calls log
 * a line and leave their arrays as they were.
 */
#include "emulator/profile/extensions/nokia/DirectGraphicsImpl.h"

#include <algorithm>

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace extensions::nokia {

namespace {

constexpr uint32_t kOpaqueRed = 0xFFFF0000u;

// nPoints coordinates of one array from offset, checked as an array copy is.
std::vector<int32_t> corners(const std::vector<int32_t>& points, int32_t offset, int32_t n) {
    // The sum is taken in 64 bits, so a large offset cannot wrap past the check. With 5 points,
    // offset 3 and n 2 pass, while offset 4 and n 2 throw; an offset equal to the size is accepted
    // when n is 0.
    if (offset < 0 || int64_t(offset) + n > int64_t(points.size())) {
        throw base::ArrayIndexOutOfBoundsException("polygon points outside the array");
    }
    return {points.begin() + offset, points.begin() + offset + n};
}

}  // namespace

// Only g's address is kept for setARGBColor, so g must outlive this object.
DirectGraphicsImpl::DirectGraphicsImpl(lcdui::Graphics& g) : gfx(&g), sg(g.getGraphics()) {
    core::DebugOutput::announceClassOpen("com.nokia.mid.ui.DirectGraphics");
}

platform::RasterGraphics& DirectGraphicsImpl::surface() {
    // The constructor accepts a Graphics that has no raster surface; the failure comes at the
    // first call that draws or touches the colour.
    if (!sg) throw base::NullPointerException("DirectGraphics without a raster surface");
    return *sg;
}

void DirectGraphicsImpl::setARGBColor(int32_t argbColor) {
    surface().setColor(static_cast<uint32_t>(argbColor));
    // On the OpenGL path the lcdui fill that follows goes to the back end, which
    // must veil the screen the same way.
    if (gfx) gfx->emuFollowSurfaceColor();
}

int32_t DirectGraphicsImpl::getAlphaComponent() {
    // Alpha sits in the top byte of the colour: 0x80FF0000 gives 128.
    return int32_t(surface().color() >> 24);
}

void DirectGraphicsImpl::drawImage(const std::shared_ptr<lcdui::Image>& img, int32_t x, int32_t y,
                                   int32_t, int32_t manipulation) {
    if (!img) throw base::NullPointerException("drawImage of a null image");
    platform::RasterGraphics& s = surface();
    // buffImage is the fallback when image is unset; with neither, the final draw is skipped.
    const auto& picture = img->image ? img->image : img->buffImage;
    const int32_t w = img->getWidth(), h = img->getHeight();
    // Destination corners of the source's (0, 0) and (w, h); swapped corners mirror.
    int32_t x1 = x, y1 = y, x2 = x + w, y2 = y + h;
    switch (manipulation) {
        // A half turn equals mirroring on both axes, so the two cases share their swaps.
        case ROTATE_180:
        case FLIP_HORIZONTAL | FLIP_VERTICAL:
            std::swap(x1, x2);
            std::swap(y1, y2);
            break;
        case FLIP_HORIZONTAL:
            // With x 10 and w 20 the source's left edge lands on 30 and its right edge on 10, so
            // the mirrored picture still covers 10 to 30.
            std::swap(x1, x2);
            break;
        case FLIP_VERTICAL:
            std::swap(y1, y2);
            break;
        case ROTATE_90:
        case ROTATE_270:
            // Quarter turns are not drawn; the red shows through where the
            // image is transparent so the missing turn is visible.
            core::DebugOutput::println(manipulation == ROTATE_90
                                           ? "DirectGraphics - drawImage(ROTATE_90)"
                                           : "DirectGraphics - drawImage(ROTATE_270)");
            s.setColor(kOpaqueRed);
            s.fillRect(x, y, w, h);
            break;
        default:
            break;
    }
    if (picture) s.drawImage(*picture, x1, y1, x2, y2, 0, 0, w, h);
}

void DirectGraphicsImpl::shape(std::span<const int32_t> xs, std::span<const int32_t> ys,
                               int32_t argbColor, bool fill) {
    platform::RasterGraphics& s = surface();
    // The colour argument counts for this shape alone, so the surface's colour is saved here and
    // put back after the drawing.
    const uint32_t previous = s.color();
    s.setColor(static_cast<uint32_t>(argbColor));
    if (fill) {
        s.fillPolygon(xs, ys);
    } else {
        outline(xs, ys);
    }
    s.setColor(previous);
}

void DirectGraphicsImpl::outline(std::span<const int32_t> xs, std::span<const int32_t> ys) {
    // On an empty range minmax_element returns end iterators, which must not be dereferenced
    // below.
    if (xs.empty()) return;
    platform::RasterGraphics& s = surface();
    // The edges are drawn opaque into a mask covering the polygon's box cut to
    // the clip, then the mask is blended once in the current colour.
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    // Polygon points are relative to the origin, so the origin is subtracted from the clip edge to
    // compare the two: a clipLeft of 30 with an origin of 10 gives 20.
    const int64_t clipX0 = int64_t(s.clipLeft()) - s.originX();
    const int64_t clipY0 = int64_t(s.clipTop()) - s.originY();
    const int64_t x0 = std::max<int64_t>(*minX, clipX0);
    const int64_t y0 = std::max<int64_t>(*minY, clipY0);
    // Right and bottom bounds are exclusive: a line at x 9 needs column 9, hence a bound of 10.
    // The 64-bit sum keeps a coordinate at the int32 limit from overflowing.
    const int64_t x1 = std::min<int64_t>(int64_t(*maxX) + 1, clipX0 + s.clipWidth());
    const int64_t y1 = std::min<int64_t>(int64_t(*maxY) + 1, clipY0 + s.clipHeight());
    // The box lies wholly outside the clip, and a mask of zero or negative size must not be
    // allocated.
    if (x0 >= x1 || y0 >= y1) return;
    const auto w = int32_t(x1 - x0), h = int32_t(y1 - y0);
    auto edges = std::make_shared<platform::RasterImage>(w, h);
    platform::RasterGraphics pen(edges);
    // Moves the box corner (x0, y0) to mask pixel (0, 0), so the edges can be drawn with the
    // polygon's own coordinates.
    pen.translate(int32_t(-x0), int32_t(-y0));
    pen.setColor(0xFFFFFFFFu);
    const size_t n = xs.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last point to the first: 3 points give the edges 0-1, 1-2 and 2-0.
        const size_t j = (i + 1) % n;
        pen.drawLine(xs[i], ys[i], xs[j], ys[j]);
    }
    std::vector<uint8_t> mask(size_t(w) * size_t(h));
    const uint32_t* px = edges->pixels();
    // A pixel with non-zero alpha becomes 1 however many edges crossed it, so a translucent colour
    // is not blended twice where edges meet. This relies on a new RasterImage starting out
    // transparent.
    std::transform(px, px + mask.size(), mask.begin(),
                   [](uint32_t p) { return uint8_t(p >> 24 ? 1 : 0); });
    s.drawMask(int32_t(x0), int32_t(y0), w, h, mask.data(), w);
}

void DirectGraphicsImpl::polygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                                 const std::vector<int32_t>& yPoints, int32_t yOffset,
                                 int32_t nPoints, int32_t argbColor, bool fill) {
    // The count is refused here because the bounds check in corners would let some negative values
    // through: offset 3 with n -2 ends at 1.
    if (nPoints < 0) throw base::NegativeArraySizeException(std::to_string(nPoints));
    // Both arrays are checked and copied before any drawing, so a bad y offset leaves the surface
    // and its colour untouched.
    const auto xs = corners(xPoints, xOffset, nPoints);
    const auto ys = corners(yPoints, yOffset, nPoints);
    shape(xs, ys, argbColor, fill);
}

void DirectGraphicsImpl::drawPolygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                                     const std::vector<int32_t>& yPoints, int32_t yOffset,
                                     int32_t nPoints, int32_t argbColor) {
    polygon(xPoints, xOffset, yPoints, yOffset, nPoints, argbColor, false);
}

void DirectGraphicsImpl::fillPolygon(const std::vector<int32_t>& xPoints, int32_t xOffset,
                                     const std::vector<int32_t>& yPoints, int32_t yOffset,
                                     int32_t nPoints, int32_t argbColor) {
    polygon(xPoints, xOffset, yPoints, yOffset, nPoints, argbColor, true);
}

void DirectGraphicsImpl::drawTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                      int32_t y3, int32_t argbColor) {
    const int32_t xs[] = {x1, x2, x3}, ys[] = {y1, y2, y3};
    shape(xs, ys, argbColor, false);
}

void DirectGraphicsImpl::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                      int32_t y3, int32_t argbColor) {
    const int32_t xs[] = {x1, x2, x3}, ys[] = {y1, y2, y3};
    shape(xs, ys, argbColor, true);
}

void DirectGraphicsImpl::drawPixels(const std::vector<int8_t>&, const std::vector<int8_t>*, int32_t,
                                    int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    core::DebugOutput::println("DirectGraphics - drawPixels");
}

void DirectGraphicsImpl::drawPixels(const std::vector<int32_t>&, bool, int32_t, int32_t, int32_t,
                                    int32_t, int32_t, int32_t, int32_t, int32_t) {
    core::DebugOutput::println("DirectGraphics - drawPixels");
}

void DirectGraphicsImpl::drawPixels(const std::vector<int16_t>&, bool, int32_t, int32_t, int32_t,
                                    int32_t, int32_t, int32_t, int32_t, int32_t) {
    core::DebugOutput::println("DirectGraphics - drawPixels");
}

void DirectGraphicsImpl::getPixels(std::vector<int8_t>&, std::vector<int8_t>*, int32_t, int32_t,
                                   int32_t, int32_t, int32_t, int32_t, int32_t) {
    core::DebugOutput::println("DirectGraphics - getPixels");
}

void DirectGraphicsImpl::getPixels(std::vector<int32_t>&, int32_t, int32_t, int32_t, int32_t,
                                   int32_t, int32_t, int32_t) {
    core::DebugOutput::println("DirectGraphics - getPixels");
}

void DirectGraphicsImpl::getPixels(std::vector<int16_t>&, int32_t, int32_t, int32_t, int32_t,
                                   int32_t, int32_t, int32_t) {
    core::DebugOutput::println("DirectGraphics - getPixels");
}

int32_t DirectGraphicsImpl::getNativePixelFormat() {
    core::DebugOutput::println("DirectGraphics - getNativePixelFormat");
    return 0;
}

}  // namespace extensions::nokia
