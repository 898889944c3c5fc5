/*
 * Draws shapes, images and text masks into a RasterImage under a drawing state of clip, origin,
 * colour and font. User coordinates are widened to 64 bits and moved by the origin, then cut to
 * the clip, which is kept inside the raster so that later row accesses need no bounds check of
 * their own. Shapes get their runs from ShapeSpans and come back through blendSpan, while images
 * go through compositeImage or a sampled loop and masks through plot. Writes use compositingRow,
 * which leaves the target's opaque flag alone; a full opaque fillRect raises it.
 */
#include "platform/raster/RasterGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/raster/PixelKernels.h"
#include "platform/raster/ShapeSpans.h"

namespace platform {

uint32_t RasterGraphics::sourceOver(uint32_t src, uint32_t dst) {
    return sourceOverPixel(src, dst);
}

RasterGraphics::RasterGraphics(std::shared_ptr<RasterImage> target) : m_target(std::move(target)) {
    // Copies the shared default at construction, so replacing the default later does not change
    // the font of a context that already exists.
    m_state.font = defaultFont;
    m_state.clipX1 = m_target->width();
    m_state.clipY1 = m_target->height();
}

void RasterGraphics::setState(const DrawingState& state) {
    m_state = state;
    // The lower edges are clamped first because each becomes the lower bound for its upper edge.
    // On a raster 100 wide, a clip of 50 to 120 becomes 50 to 100, and one of 150 to 200 becomes
    // 100 to 100, which is empty but still ordered.
    const int32_t w = m_target->width(), h = m_target->height();
    m_state.clipX0 = std::clamp(m_state.clipX0, 0, w);
    m_state.clipX1 = std::clamp(m_state.clipX1, m_state.clipX0, w);
    m_state.clipY0 = std::clamp(m_state.clipY0, 0, h);
    m_state.clipY1 = std::clamp(m_state.clipY1, m_state.clipY0, h);
}

// Builds the merged state in a copy and passes it through setState, so the borrowed clip is
// bounded to this raster while origin, colour and font stay current.
void RasterGraphics::restoreClip(const DrawingState& state) {
    DrawingState next = m_state;
    next.clipX0 = state.clipX0;
    next.clipY0 = state.clipY0;
    next.clipX1 = state.clipX1;
    next.clipY1 = state.clipY1;
    next.requestedClipX = state.requestedClipX;
    next.requestedClipY = state.requestedClipY;
    next.requestedClipWidth = state.requestedClipWidth;
    next.requestedClipHeight = state.requestedClipHeight;
    setState(next);
}

void RasterGraphics::restore() {
    if (m_saved.empty()) return;
    // setState copies the entry before pop_back destroys it, so these two lines cannot be swapped.
    setState(m_saved.back());
    m_saved.pop_back();
}

void RasterGraphics::setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    // The rectangle is remembered exactly as given, before origin and raster bounds apply.
    // clipRect does not update it, so it can be larger than the clip in force.
    m_state.requestedClipX = x;
    m_state.requestedClipY = y;
    m_state.requestedClipWidth = width;
    m_state.requestedClipHeight = height;
    // clipRect can only shrink the clip, so it is first widened to the whole raster; otherwise the
    // old clip would still limit the new one.
    m_state.clipX0 = 0;
    m_state.clipY0 = 0;
    m_state.clipX1 = m_target->width();
    m_state.clipY1 = m_target->height();
    clipRect(x, y, width, height);
}

void RasterGraphics::clipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int64_t x0 = int64_t(x) + m_state.originX, y0 = int64_t(y) + m_state.originY;
    // A negative size counts as zero and ends in the empty case below. With origin 10 and a clip
    // of 0 to 30, x = 5 and width = 20 give 15 to 35, cut to 15 to 30.
    const int64_t x1 = x0 + std::max<int64_t>(width, 0), y1 = y0 + std::max<int64_t>(height, 0);
    const int64_t nx0 = std::max<int64_t>(x0, m_state.clipX0),
                  ny0 = std::max<int64_t>(y0, m_state.clipY0);
    const int64_t nx1 = std::min<int64_t>(x1, m_state.clipX1),
                  ny1 = std::min<int64_t>(y1, m_state.clipY1);
    if (nx0 >= nx1 || ny0 >= ny1) {
        // An empty result is stored as all zeros, so clipWidth and clipHeight give 0 rather than a
        // negative number, and further clipRect calls stay empty.
        m_state.clipX0 = m_state.clipX1 = m_state.clipY0 = m_state.clipY1 = 0;
        return;
    }
    m_state.clipX0 = int32_t(nx0);
    m_state.clipY0 = int32_t(ny0);
    m_state.clipX1 = int32_t(nx1);
    m_state.clipY1 = int32_t(ny1);
}

// Moves accumulate. The clip is held in raster coordinates, so it stays where it is on the
// picture.
void RasterGraphics::translate(int32_t dx, int32_t dy) {
    m_state.originX += dx;
    m_state.originY += dy;
}

// Does no clipping: the run must already lie inside the raster, which ShapeSpans ensures by
// cutting to the clip. The opaque flag tells the kernel whether the destination is known to have
// full alpha.
void RasterGraphics::blendSpan(int32_t y, int32_t x0, int32_t x1) {
    blendColourRow(m_target->compositingRow(y) + x0, x1 - x0, m_state.colour, m_target->isOpaque());
}

void RasterGraphics::plot(int64_t x, int64_t y) {
    // The edges are half-open, and since the clip lies inside the raster this test also keeps the
    // access below within the pixel memory.
    if (x < m_state.clipX0 || x >= m_state.clipX1 || y < m_state.clipY0 || y >= m_state.clipY1)
        return;
    uint32_t& p = m_target->compositingRow(int32_t(y))[x];
    p = sourceOver(m_state.colour, p);
}

void RasterGraphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    // ShapeSpans makes the same checks, but the whole-row path below does not go through it.
    if (width <= 0 || height <= 0 || ShapeSpans::farEdgeOverflows(x, y, width, height)) return;
    const int64_t x0 = int64_t(x) + m_state.originX, y0 = int64_t(y) + m_state.originY;
    const int64_t top = std::max<int64_t>(y0, m_state.clipY0);
    const int64_t bottom = std::min<int64_t>(y0 + height, m_state.clipY1);
    // Needs an opaque colour, which replaces pixels without blending, and both rectangle and clip
    // spanning every column, so that consecutive rows leave no gap. An empty row range goes to the
    // other branch, which then draws nothing.
    if ((m_state.colour >> 24) == 255 && x0 <= 0 && x0 + width >= m_target->width() &&
        m_state.clipX0 == 0 && m_state.clipX1 == m_target->width() && top < bottom) {
        // Whole rows: one fill through contiguous memory.
        fillPixels(m_target->compositingRow(int32_t(top)), (bottom - top) * m_target->width(),
                   m_state.colour);
    } else {
        ShapeSpans(m_state).fillRect(x, y, width, height, blender());
    }
    // The flag describes every pixel, so a band of full rows is not enough. Filling the top and
    // bottom halves in two calls leaves the flag as it was.
    const bool wholeRaster = m_state.clipX0 == 0 && m_state.clipY0 == 0 &&
                             m_state.clipX1 == m_target->width() &&
                             m_state.clipY1 == m_target->height() && x0 <= 0 && y0 <= 0 &&
                             x0 + width >= m_state.clipX1 && y0 + height >= m_state.clipY1;
    if (wholeRaster && (m_state.colour >> 24) == 255) m_target->setOpaque(true);
}

// The temporary ShapeSpans takes clip and origin from the current state, and blender supplies the
// colour. No pixel is handed out twice here, so a translucent outline blends evenly.
void RasterGraphics::drawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    ShapeSpans(m_state).drawRect(x, y, width, height, blender());
}

void RasterGraphics::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ShapeSpans(m_state).drawLine(x1, y1, x2, y2, blender());
}

void RasterGraphics::fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t arcWidth, int32_t arcHeight) {
    ShapeSpans(m_state).fillRoundRect(x, y, width, height, arcWidth, arcHeight, blender());
}

// Where pieces of the outline meet, a pixel may be handed out twice, and a translucent colour is
// then blended twice there. The same holds for drawArc.
void RasterGraphics::drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t arcWidth, int32_t arcHeight) {
    ShapeSpans(m_state).drawRoundRect(x, y, width, height, arcWidth, arcHeight, blender());
}

void RasterGraphics::drawArc(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t startAngle, int32_t arcAngle) {
    ShapeSpans(m_state).drawArc(x, y, width, height, startAngle, arcAngle, blender());
}

void RasterGraphics::fillArc(int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t startAngle, int32_t arcAngle) {
    ShapeSpans(m_state).fillArc(x, y, width, height, startAngle, arcAngle, blender());
}

// If the spans differ in length, the extra coordinates of the longer one are ignored.
void RasterGraphics::fillPolygon(std::span<const int32_t> xs, std::span<const int32_t> ys) {
    ShapeSpans(m_state).fillPolygon(xs, ys, blender());
}

void RasterGraphics::drawImage(const RasterImage& image, int32_t x, int32_t y) {
    const int64_t X = int64_t(x) + m_state.originX, Y = int64_t(y) + m_state.originY;
    compositeImage(image, X, Y, m_state.clipX0, m_state.clipY0, m_state.clipX1, m_state.clipY1);
}

void RasterGraphics::drawImageWithin(const RasterImage& image, int32_t x, int32_t y, int32_t cutX,
                                     int32_t cutY, int32_t cutWidth, int32_t cutHeight) {
    const int64_t X = int64_t(x) + m_state.originX, Y = int64_t(y) + m_state.originY;
    // The cut moves with the origin just as the image does. With no translation, an image at x =
    // -24 and a cut of 0 to 8 shows source columns 24 to 31. A cut that misses the clip gives
    // crossed bounds, which compositeImage rejects.
    const int64_t cx0 = int64_t(cutX) + m_state.originX, cy0 = int64_t(cutY) + m_state.originY;
    const int64_t cx1 = cx0 + std::max<int64_t>(cutWidth, 0);
    const int64_t cy1 = cy0 + std::max<int64_t>(cutHeight, 0);
    compositeImage(image, X, Y, std::max<int64_t>(cx0, m_state.clipX0),
                   std::max<int64_t>(cy0, m_state.clipY0), std::min<int64_t>(cx1, m_state.clipX1),
                   std::min<int64_t>(cy1, m_state.clipY1));
}

void RasterGraphics::compositeImage(const RasterImage& image, int64_t X, int64_t Y, int64_t left,
                                    int64_t top, int64_t right, int64_t bottom) {
    const int64_t x0 = std::max<int64_t>(X, left);
    const int64_t x1 = std::min<int64_t>(X + image.width(), right);
    const int64_t y0 = std::max<int64_t>(Y, top);
    const int64_t y1 = std::min<int64_t>(Y + image.height(), bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const int64_t width = x1 - x0;
    // Can be read once for the whole image, because compositing rows does not change the flag.
    const bool dstOpaque = m_target->isOpaque();
    // Equal widths force both X and x0 to 0, so neither row pointer needs a column offset.
    if (width == image.width() && width == m_target->width()) {
        // Whole rows of both rasters lie in one piece of memory.
        uint32_t* d = m_target->compositingRow(int32_t(y0));
        const uint32_t* s = image.row(int32_t(y0 - Y));
        if (image.isOpaque()) {
            // Over an opaque source pixel nothing of the destination remains, so a copy equals
            // blending. It also keeps an opaque target opaque.
            std::memcpy(d, s, size_t((y1 - y0) * width) * 4);
            return;
        }
        // In slices short enough to stay cached between the check and the copy.
        const int64_t slice = std::max<int64_t>(1, 16384 / width) * width;
        // A slice is a whole number of rows and at least one: width 300 gives 54 rows, or 16200
        // pixels, and width 20000 gives a single row. The last slice takes what remains.
        for (int64_t done = 0, total = (y1 - y0) * width; done < total; done += slice) {
            compositeRow(d + done, s + done, int32_t(std::min(slice, total - done)), dstOpaque);
        }
        return;
    }
    for (int64_t row = y0; row < y1; ++row) {
        uint32_t* d = m_target->compositingRow(int32_t(row)) + x0;
        const uint32_t* s = image.row(int32_t(row - Y)) + (x0 - X);
        if (image.isOpaque()) {
            std::memcpy(d, s, size_t(width) * 4);
        } else {
            compositeRow(d, s, int32_t(width), dstOpaque);
        }
    }
}

void RasterGraphics::drawImage(const RasterImage& image, int32_t dx1, int32_t dy1, int32_t dx2,
                               int32_t dy2, int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2) {
    // Equal destination edges would also make the step below divide by zero.
    if (dx1 == dx2 || dy1 == dy2 || sx1 == sx2 || sy1 == sy2) return;
    // Each axis is counted from its smaller destination edge, which takes
    // the source corner paired with it; destination pixel i samples the
    // source at the centre it maps to in 32.32 fixed point with a truncated
    // step.
    struct Axis {
        int64_t lo, hi;            // destination pixels [lo, hi) in raster coordinates
        std::vector<int32_t> map;  // source coordinate per destination pixel, -1 outside
    };
    auto axis = [](int64_t d1, int64_t d2, int64_t s1, int64_t s2, int64_t clip0, int64_t clip1,
                   int32_t srcSize) {
        if (d2 < d1) {
            std::swap(d1, d2);
            std::swap(s1, s2);
        }
        Axis a;
        const int64_t dn = d2 - d1;
        const int64_t sn = s2 > s1 ? s2 - s1 : s1 - s2;
        // Only visible pixels get a map entry, but i is still counted from d1, so clipping does
        // not shift which source pixel a destination pixel shows.
        a.lo = std::max(d1, clip0);
        a.hi = std::min(d2, clip1);
        // A source extent can need more than 31 bits, so shifting it by 32 could overflow 64 bits.
        const __int128 step = (__int128(sn) << 32) / dn;
        for (int64_t d = a.lo; d < a.hi; ++d) {
            const int64_t i = d - d1;
            // Half of an odd multiple of the step is the pixel's centre. Scaling 2 source pixels
            // to 4 gives a step of 0.5 and offsets 0.25, 0.75, 1.25 and 1.75, so the map is 0, 0,
            // 1, 1; mirrored, from source edge 2 down to 0, it is 1, 1, 0, 0.
            const __int128 offset = (2 * i + 1) * step / 2;
            // A mirrored axis walks down from the source's far edge, so its
            // ties fall toward the higher pixel.
            const int64_t s =
                s2 > s1 ? s1 + int64_t(offset >> 32) : s1 - int64_t((offset + 0xFFFFFFFF) >> 32);
            // Source rectangles may reach past the image; pixels mapped there get -1 and leave the
            // destination untouched.
            a.map.push_back(s >= 0 && s < srcSize ? int32_t(s) : -1);
        }
        return a;
    };
    const Axis ax = axis(int64_t(dx1) + m_state.originX, int64_t(dx2) + m_state.originX, sx1, sx2,
                         m_state.clipX0, m_state.clipX1, image.width());
    if (ax.lo >= ax.hi) return;
    const Axis ay = axis(int64_t(dy1) + m_state.originY, int64_t(dy2) + m_state.originY, sy1, sy2,
                         m_state.clipY0, m_state.clipY1, image.height());
    for (int64_t row = ay.lo; row < ay.hi; ++row) {
        const int32_t sy = ay.map[size_t(row - ay.lo)];
        if (sy < 0) continue;
        const uint32_t* src = image.row(sy);
        uint32_t* dst = m_target->compositingRow(int32_t(row));
        for (int64_t col = ax.lo; col < ax.hi; ++col) {
            const int32_t sx = ax.map[size_t(col - ax.lo)];
            if (sx >= 0) dst[col] = sourceOver(src[sx], dst[col]);
        }
    }
}

void RasterGraphics::drawString(std::u16string_view s, int32_t x, int32_t y) {
    // The font receives this context and draws back into it, so origin, clip and colour apply to
    // text as well.
    if (m_state.font) m_state.font->drawString(*this, s, x, y);
}

void RasterGraphics::drawMask(int32_t x, int32_t y, int32_t width, int32_t height,
                              const uint8_t* mask, int32_t stride) {
    if (width <= 0 || height <= 0 || mask == nullptr) return;
    const int64_t X = int64_t(x) + m_state.originX, Y = int64_t(y) + m_state.originY;
    const int64_t x0 = std::max<int64_t>(X, m_state.clipX0),
                  x1 = std::min<int64_t>(X + width, m_state.clipX1);
    const int64_t y0 = std::max<int64_t>(Y, m_state.clipY0),
                  y1 = std::min<int64_t>(Y + height, m_state.clipY1);
    for (int64_t row = y0; row < y1; ++row) {
        // Rows cut off at the top are skipped by row - Y, and stride is the distance in bytes
        // between mask rows, which may exceed width.
        const uint8_t* m = mask + (row - Y) * int64_t(stride);
        for (int64_t col = x0; col < x1; ++col) {
            // Coverage is all or nothing: a mask value of 1 inks as fully as 255. col and row are
            // already raster coordinates, so plot must not add the origin again.
            if (m[col - X] != 0) plot(col, row);
        }
    }
}

}  // namespace platform
