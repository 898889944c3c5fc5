#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/raster/EdgeRows.h"

namespace platform {

// Draws outlines of lines and cubic curves (arcs, rounded corners) the way
// the classic desktop 2D API draws them with its default hints and a
// one-pixel pen. Device coordinates are single precision, truncated to 1/1024
// pixel fixed point; each curve is cut in single precision where it turns in
// x or y, and every piece is stepped by forward differences in fixed point,
// the step halved where the curve bends and doubled where it runs straight.
// A fill moves the outline half a pixel right and down and inks the pixels
// whose centre lies inside by the non-zero rule, edges stepping across rows
// by a truncated increment; a thin outline joins the pixels its steps pass
// through with straight lines, cut at the clip where a piece crosses it.
class CurveRasterizer {
  public:
    enum class Use { Fill, Outline };

    // originX, originY: added to every point as it comes in (the drawing
    // origin), in double precision and then rounded to single, as a
    // translating transform does.
    CurveRasterizer(Use use, double originX, double originY)
        : m_use(use), m_shift(use == Use::Fill ? 512 : 0), m_offsetX(originX), m_offsetY(originY) {}

    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void cubicTo(float x1, float y1, float x2, float y2, float x3, float y3);
    void close();

    // Inked runs (of an outline that was closed) [x0, x1) of each row y inside the clip [clipX0,
    // clipX1) x [clipY0, clipY1), handed to span(y, x0, x1) top to bottom.
    template <typename Span>
    void fill(int32_t clipX0, int32_t clipY0, int32_t clipX1, int32_t clipY1, Span span) const;

    // The pixel lines of a thin outline, inclusive of both ends, in raster
    // pixels; a line may be a single pixel. Curve pieces wholly outside the
    // clip [clipX0, clipX1) x [clipY0, clipY1) give none, and the lines of a
    // piece the clip cuts are cut at its edges (which moves their pixels).
    struct PixelLine {
        int64_t x0, y0, x1, y1;
    };
    std::vector<PixelLine> outlineLines(int32_t clipX0, int32_t clipY0, int32_t clipX1,
                                        int32_t clipY1) const;

  private:
    struct Point {
        double x, y;
    };
    // An edge in fixed point: its crossing of row firstRow's centre, and the
    // truncated step to the next row's.
    struct Edge {
        int64_t firstRow, endRow;  // rows [firstRow, endRow)
        int64_t firstX, stepX;     // fixed point
        int winding;
        int64_t crossingAt(int64_t row) const { return firstX + (row - firstRow) * stepX; }
    };

    Point place(float x, float y) const;
    void addSegment(Point from, Point to);
    void addEdge(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void addFixedSegment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t piece = -1);
    void addMonotonicCubic(const Point (&c)[4]);
    void addBoundedCubic(std::array<float, 8>& p);
    void stepCubic(const std::array<float, 8>& p, int32_t piece);
    void crossings(int64_t y, std::vector<std::pair<int64_t, int>>& out) const;

    std::vector<Edge> m_edges;
    // Fixed-point segments in drawing order, each with the curve piece it
    // steps along (-1 for a straight line).
    struct Segment {
        int64_t x0, y0, x1, y1;
        int32_t piece;
    };
    std::vector<Segment> m_segments;
    // Bounds of each curve piece in device coordinates: min x, max x, min y, max y.
    std::vector<std::array<float, 4>> m_pieces;
    Use m_use;
    // Added to fixed-point coordinates: half a pixel for fills, taken after
    // the device coordinates are rounded, so it never rounds them again.
    int64_t m_shift;
    Point m_start{0, 0}, m_current{0, 0};
    double m_offsetX, m_offsetY;
    bool m_open = false;
};

template <typename Span>
void CurveRasterizer::fill(int32_t clipX0, int32_t clipY0, int32_t clipX1, int32_t clipY1,
                           Span span) const {
    const auto [top, bottom] = edgeRows(m_edges, clipY0, clipY1);
    std::vector<std::pair<int64_t, int>> cross;
    for (int64_t y = top; y < bottom; ++y) {
        crossings(y, cross);
        int winding = 0;
        for (size_t i = 0; i + 1 < cross.size(); ++i) {
            winding += cross[i].second;
            if (winding == 0) continue;
            // Pixels whose centre lies in [left, right).
            auto column = [](int64_t fixed) {
                const int64_t v = fixed - 512;
                return v >= 0 ? (v + 1023) / 1024 : -((-v) / 1024);
            };
            const int64_t l = std::max<int64_t>(column(cross[i].first), clipX0);
            const int64_t r = std::min<int64_t>(column(cross[i + 1].first), clipX1);
            if (l < r) span(int32_t(y), int32_t(l), int32_t(r));
        }
    }
}

}  // namespace platform
