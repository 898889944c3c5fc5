#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/raster/CurveRasterizer.h"
#include "platform/raster/DrawingState.h"
#include "platform/raster/EllipsePaths.h"
#include "platform/raster/PolygonRasterizer.h"

namespace platform {

// The pixels each shape of the drawing context covers under a clip and an
// origin, handed out as runs of rows without drawing them: the one
// rasterisation behind every back end, so the raster context, which blends
// the runs, and the OpenGL path, which draws them as quads, ink the same
// pixels. Coordinates are user coordinates, moved by the origin; every run
// span(y, x0, x1), [x0, x1) of raster row y, lies inside the clip. Outlines
// hand out their pixels one at a time, and a pixel where two pieces of an
// outline meet may come twice.
class ShapeSpans {
  public:
    // The clip and origin of a drawing state.
    explicit ShapeSpans(const DrawingState& state)
        : m_clipX0(state.clipX0),
          m_clipY0(state.clipY0),
          m_clipX1(state.clipX1),
          m_clipY1(state.clipY1),
          m_originX(state.originX),
          m_originY(state.originY) {}

    // w x h pixels; nothing when either is not positive or the far edge
    // passes the largest 32-bit coordinate (the desktop 2D library's 32-bit
    // sum wraps there and the rectangle comes out empty).
    template <typename Span>
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, Span span) const {
        if (width <= 0 || height <= 0 || farEdgeOverflows(x, y, width, height)) return;
        const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
        rows(
            y0, y0 + height,
            [&](int64_t, int64_t& l, int64_t& r) {
                l = x0;
                r = x0 + width;
            },
            span);
    }

    // The outline covers (w + 1) x (h + 1) pixels.
    template <typename Span>
    void drawRect(int32_t x, int32_t y, int32_t width, int32_t height, Span span) const {
        if (width < 0 || height < 0 || farEdgeOverflows(x, y, width, height)) return;
        const int64_t x0 = int64_t(x) + m_originX, y0 = int64_t(y) + m_originY;
        const int64_t x1 = x0 + width, y1 = y0 + height;
        rows(
            y0, y1 + 1,
            [&](int64_t row, int64_t& l, int64_t& r) {
                l = x0;
                r = x1 + 1;
                if (row != y0 && row != y1 && x1 > x0 + 1) {
                    // Only the two side pixels on inner rows.
                    pixel(x0, row, span);
                    l = x1;
                }
            },
            span);
    }

    // Both end points included.
    template <typename Span>
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Span span) const {
        rasterLine(int64_t(x1) + m_originX, int64_t(y1) + m_originY, int64_t(x2) + m_originX,
                   int64_t(y2) + m_originY, span);
    }

    template <typename Span>
    void fillRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                       int32_t arcHeight, Span span) const {
        roundRectPath(CurveRasterizer::Use::Fill, x, y, width, height, arcWidth, arcHeight)
            .fill(m_clipX0, m_clipY0, m_clipX1, m_clipY1, span);
    }

    template <typename Span>
    void drawRoundRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arcWidth,
                       int32_t arcHeight, Span span) const {
        strokeOutline(
            roundRectPath(CurveRasterizer::Use::Outline, x, y, width, height, arcWidth, arcHeight),
            span);
    }

    // Angles in degrees, counter-clockwise from three o'clock, measured on the
    // bounding box as if it were square (45 degrees points at its corner).
    template <typename Span>
    void drawArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                 int32_t arcAngle, Span span) const {
        strokeOutline(arcPath(CurveRasterizer::Use::Outline, ArcClosure::Open, x, y, width, height,
                              startAngle, arcAngle),
                      span);
    }

    template <typename Span>
    void fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                 int32_t arcAngle, Span span) const {
        arcPath(CurveRasterizer::Use::Fill, ArcClosure::Pie, x, y, width, height, startAngle,
                arcAngle)
            .fill(m_clipX0, m_clipY0, m_clipX1, m_clipY1, span);
    }

    // Even-odd filled polygon; xs and ys give the corners (fewer than three:
    // nothing).
    template <typename Span>
    void fillPolygon(std::span<const int32_t> xs, std::span<const int32_t> ys, Span span) const {
        const size_t n = std::min(xs.size(), ys.size());
        if (n < 3) return;
        PolygonRasterizer path;
        path.setOffset(m_originX, m_originY);
        path.moveTo(float(xs[0]), float(ys[0]));
        for (size_t i = 1; i < n; ++i) path.lineTo(float(xs[i]), float(ys[i]));
        path.close();
        path.fill(m_clipX0, m_clipY0, m_clipX1, m_clipY1, span);
    }

    static bool farEdgeOverflows(int32_t x, int32_t y, int32_t width, int32_t height) {
        return int64_t(x) + width > INT32_MAX || int64_t(y) + height > INT32_MAX;
    }

  private:
    // spanOf(row, left, right) gives a shape's span of each row in raster
    // coordinates, cut here to the clip.
    template <typename SpanOf, typename Span>
    void rows(int64_t top, int64_t bottom, SpanOf spanOf, Span& span) const {
        const int64_t y0 = std::max<int64_t>(top, m_clipY0);
        const int64_t y1 = std::min<int64_t>(bottom, m_clipY1);
        for (int64_t y = y0; y < y1; ++y) {
            int64_t l, r;
            spanOf(y, l, r);
            l = std::max<int64_t>(l, m_clipX0);
            r = std::min<int64_t>(r, m_clipX1);
            if (l < r) span(int32_t(y), int32_t(l), int32_t(r));
        }
    }

    CurveRasterizer roundRectPath(CurveRasterizer::Use use, int32_t x, int32_t y, int32_t width,
                                  int32_t height, int32_t arcWidth, int32_t arcHeight) const {
        CurveRasterizer path(use, m_originX, m_originY);
        appendRoundRect(path, float(x), float(y), float(width), float(height), float(arcWidth),
                        float(arcHeight));
        return path;
    }

    CurveRasterizer arcPath(CurveRasterizer::Use use, ArcClosure closure, int32_t x, int32_t y,
                            int32_t width, int32_t height, int32_t startAngle,
                            int32_t arcAngle) const {
        CurveRasterizer path(use, m_originX, m_originY);
        appendArc(path, float(x), float(y), float(width), float(height), float(startAngle),
                  float(arcAngle), closure);
        return path;
    }

    // One pixel in raster coordinates, when inside the clip.
    template <typename Span>
    void pixel(int64_t x, int64_t y, Span& span) const {
        if (x < m_clipX0 || x >= m_clipX1 || y < m_clipY0 || y >= m_clipY1) return;
        span(int32_t(y), int32_t(x), int32_t(x + 1));
    }

    // A line in raster coordinates, both ends included, cut to the clip.
    template <typename Span>
    void rasterLine(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, Span& span) const {
        const int64_t dx = X2 - X1, dy = Y2 - Y1;
        const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        if (adx == 0 && ady == 0) {
            pixel(X1, Y1, span);
            return;
        }
        // Step along the major axis; only the steps inside the clip are visited.
        const bool xMajor = adx >= ady;
        const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
        const int64_t s = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const int64_t t = (xMajor ? dy : dx) < 0 ? -1 : 1;
        const int64_t start = xMajor ? X1 : Y1, minor = xMajor ? Y1 : X1;
        const int64_t lo = xMajor ? m_clipX0 : m_clipY0, hi = (xMajor ? m_clipX1 : m_clipY1) - 1;
        int64_t i0, i1;
        if (s > 0) {
            i0 = lo - start;
            i1 = hi - start;
        } else {
            i0 = start - hi;
            i1 = start - lo;
        }
        i0 = std::max<int64_t>(i0, 0);
        i1 = std::min<int64_t>(i1, n);
        auto draw = [&](auto wide) {
            using Wide = decltype(wide);
            for (int64_t i = i0; i <= i1; ++i) {
                const int64_t major = start + s * i;
                const int64_t off = minor + t * int64_t((Wide(2) * i * m + n) / (Wide(2) * n));
                if (xMajor)
                    pixel(major, off, span);
                else
                    pixel(off, major, span);
            }
        };
        // 2 i m + n fits 64 bits below 2^30 steps; only lines across most of
        // the coordinate range need the 128-bit product, whose division is
        // far slower.
        if (n < (int64_t(1) << 30))
            draw(int64_t{});
        else
            draw(__int128{});
    }

    template <typename Span>
    void strokeOutline(const CurveRasterizer& path, Span& span) const {
        for (const auto& line : path.outlineLines(m_clipX0, m_clipY0, m_clipX1, m_clipY1)) {
            rasterLine(line.x0, line.y0, line.x1, line.y1, span);
        }
    }

    int32_t m_clipX0, m_clipY0, m_clipX1, m_clipY1;
    int32_t m_originX, m_originY;
};

}  // namespace platform
