#include "platform/raster/PolygonRasterizer.h"

#include <cmath>

namespace platform {

namespace {

constexpr double kErrorOne = 2147483647.0;  // the fraction's scale, 2^31 - 1

}  // namespace

int64_t PolygonRasterizer::Edge::columnAt(int64_t row) const {
    const int64_t n = row - firstRow;
    const __int128 total = error + __int128(n) * stepError;
    return int64_t(firstX + __int128(n) * stepX + (total >> 31));
}

void PolygonRasterizer::place(float& x, float& y) const {
    // Corners are whole pixels, so the normalisation is a quarter pixel shift.
    x = float(double(x) + m_offsetX) + 0.25f;
    y = float(double(y) + m_offsetY) + 0.25f;
}

void PolygonRasterizer::moveTo(float x, float y) {
    close();
    place(x, y);
    m_startX = m_x = x;
    m_startY = m_y = y;
    m_open = true;
}

void PolygonRasterizer::lineTo(float x, float y) {
    place(x, y);
    addEdge(m_x, m_y, x, y);
    m_x = x;
    m_y = y;
}

void PolygonRasterizer::close() {
    if (!m_open) return;
    addEdge(m_x, m_y, m_startX, m_startY);
    m_x = m_startX;
    m_y = m_startY;
    m_open = false;
}

void PolygonRasterizer::addEdge(float x0, float y0, float x1, float y1) {
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double firstRow = std::ceil(double(y0 - 0.5f)), endRow = std::ceil(double(y1 - 0.5f));
    if (!(firstRow < endRow)) return;
    // Bounded so that a near-horizontal sliver cannot overflow the walk.
    const float slope = std::clamp((x1 - x0) / (y1 - y0), -1e15f, 1e15f);
    const float x = x0 + (float(firstRow) + 0.5f - y0) * slope;
    const double firstX = std::ceil(double(x - 0.5f));
    const double step = std::floor(double(slope));
    // Coordinates come from 32-bit values plus a 32-bit origin, so rows and
    // columns stay far inside 64 bits.
    Edge e;
    e.firstRow = int64_t(firstRow);
    e.endRow = int64_t(endRow);
    e.firstX = int64_t(firstX);
    e.error = int64_t(double(x - (float(firstX) - 0.5f)) * kErrorOne);
    e.stepX = int64_t(step);
    e.stepError = int64_t((double(slope) - step) * kErrorOne);
    m_edges.push_back(e);
}

void PolygonRasterizer::crossings(int64_t y, std::vector<int64_t>& out) const {
    out.clear();
    for (const Edge& e : m_edges) {
        if (y >= e.firstRow && y < e.endRow) out.push_back(e.columnAt(y));
    }
    std::sort(out.begin(), out.end());
}

}  // namespace platform
