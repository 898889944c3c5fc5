#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/raster/EdgeRows.h"

namespace platform {

// Fills polygons the way the classic desktop 2D API does with its default
// hints: every corner moves a quarter pixel right and down (its stroke
// normalisation), and a pixel is inked when its centre is inside by the
// even-odd rule. Edges are walked in single precision with a 31-bit
// fraction carried from row to row, as that API walks them.
class PolygonRasterizer {
  public:
    // Added to every corner as it comes in (the drawing origin).
    void setOffset(double x, double y) {
        m_offsetX = x;
        m_offsetY = y;
    }

    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void close();

    // Inked runs [x0, x1) of each row y inside the clip [clipX0, clipX1) x
    // [clipY0, clipY1), handed to span(y, x0, x1) top to bottom.
    template <typename Span>
    void fill(int32_t clipX0, int32_t clipY0, int32_t clipX1, int32_t clipY1, Span span) const;

  private:
    // One edge walked row by row: the column of its first pixel at or right
    // of the crossing, advanced per row by a whole step and a 31-bit fraction.
    struct Edge {
        int64_t firstRow, endRow;  // rows [firstRow, endRow) it crosses
        int64_t firstX;            // column at firstRow
        int64_t error;             // fraction at firstRow, 0..2^31 - 1
        int64_t stepX, stepError;  // per row
        int64_t columnAt(int64_t row) const;
    };

    void addEdge(float x0, float y0, float x1, float y1);
    void place(float& x, float& y) const;
    void crossings(int64_t y, std::vector<int64_t>& out) const;

    std::vector<Edge> m_edges;
    float m_startX = 0, m_startY = 0, m_x = 0, m_y = 0;
    double m_offsetX = 0, m_offsetY = 0;
    bool m_open = false;
};

template <typename Span>
void PolygonRasterizer::fill(int32_t clipX0, int32_t clipY0, int32_t clipX1, int32_t clipY1,
                             Span span) const {
    const auto [top, bottom] = edgeRows(m_edges, clipY0, clipY1);
    std::vector<int64_t> cross;
    for (int64_t y = top; y < bottom; ++y) {
        crossings(y, cross);
        for (size_t i = 0; i + 1 < cross.size(); i += 2) {
            const int64_t l = std::max<int64_t>(cross[i], clipX0);
            const int64_t r = std::min<int64_t>(cross[i + 1], clipX1);
            if (l < r) span(int32_t(y), int32_t(l), int32_t(r));
        }
    }
}

}  // namespace platform
