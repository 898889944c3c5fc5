#include "platform/raster/CurveRasterizer.h"

#include <cmath>

namespace platform {

namespace {

// Single precision times 1024, truncated toward zero as a cast is.
int64_t fixedOf(float v) {
    return int64_t(std::trunc(double(v * 1024.0f)));
}

// C-style division, truncating toward zero.
int64_t truncatedDivide(__int128 a, __int128 b) {
    return int64_t(a / b);
}

// Parameters in (0, 1) where one coordinate of the cubic turns, unless its
// control values are already in order. The derivative's coefficients are
// taken in single precision and its roots in the stable form.
void turningPoints(float p0, float p1, float p2, float p3, std::vector<float>& out) {
    const bool ordered = (p0 <= p1 && p1 <= p2 && p2 <= p3) || (p0 >= p1 && p1 >= p2 && p2 >= p3);
    if (ordered) return;
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = -p0 + p1;
    double roots[2];
    int n = 0;
    if (a == 0.0) {
        if (b != 0.0) roots[n++] = -c / b;
    } else {
        double d = b * b - 4.0 * a * c;
        if (d < 0.0) return;
        d = std::sqrt(d);
        if (b < 0.0) d = -d;
        const double q = (b + d) / -2.0;
        roots[n++] = q / a;
        if (q != 0.0) roots[n++] = c / q;
    }
    for (int i = 0; i < n; ++i) {
        const float t = float(roots[i]);
        if (t > 0 && t < 1) out.push_back(t);
    }
}

}  // namespace

CurveRasterizer::Point CurveRasterizer::place(float x, float y) const {
    const float px = float(double(x) + m_offsetX), py = float(double(y) + m_offsetY);
    return {double(px), double(py)};
}

void CurveRasterizer::moveTo(float x, float y) {
    // A fill closes every outline; a thin outline stays open unless closed.
    if (m_use == Use::Fill) close();
    m_start = m_current = place(x, y);
    m_open = true;
}

void CurveRasterizer::lineTo(float x, float y) {
    const Point p = place(x, y);
    addSegment(m_current, p);
    m_current = p;
}

void CurveRasterizer::close() {
    if (!m_open) return;
    // If the outline already ends at its start, this segment has no length: it makes no edge, but
    // outlineLines still marks one pixel for it.
    addSegment(m_current, m_start);
    m_current = m_start;
    m_open = false;
}

void CurveRasterizer::cubicTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    Point rest[4] = {m_current, place(x1, y1), place(x2, y2), place(x3, y3)};
    std::vector<float> cuts;
    turningPoints(float(rest[0].x), float(rest[1].x), float(rest[2].x), float(rest[3].x), cuts);
    turningPoints(float(rest[0].y), float(rest[1].y), float(rest[2].y), float(rest[3].y), cuts);
    std::sort(cuts.begin(), cuts.end());
    float done = 0;
    for (float t : cuts) {
        if (t - done <= 0) continue;
        // Split what is left at t, rescaled to its own parameter range, in
        // single precision as the points are.
        const float u = (t - done) / (1 - done);
        auto lerp = [u](Point a, Point b) {
            const float ax = float(a.x), ay = float(a.y);
            return Point{double(ax + (float(b.x) - ax) * u), double(ay + (float(b.y) - ay) * u)};
        };
        const Point a = lerp(rest[0], rest[1]), b = lerp(rest[1], rest[2]),
                    c = lerp(rest[2], rest[3]);
        const Point ab = lerp(a, b), bc = lerp(b, c), m = lerp(ab, bc);
        const Point piece[4] = {rest[0], a, ab, m};
        addMonotonicCubic(piece);
        rest[0] = m;
        rest[1] = bc;
        rest[2] = c;
        done = t;
    }
    addMonotonicCubic(rest);
    m_current = rest[3];
}

void CurveRasterizer::addMonotonicCubic(const Point (&c)[4]) {
    std::array<float, 8> p = {float(c[0].x), float(c[0].y), float(c[1].x), float(c[1].y),
                              float(c[2].x), float(c[2].y), float(c[3].x), float(c[3].y)};
    addBoundedCubic(p);
}

void CurveRasterizer::addBoundedCubic(std::array<float, 8>& p) {
    float minX = p[0], maxX = p[0], minY = p[1], maxY = p[1];
    for (int i = 2; i < 8; i += 2) {
        minX = std::min(minX, p[i]);
        maxX = std::max(maxX, p[i]);
        minY = std::min(minY, p[i + 1]);
        maxY = std::max(maxY, p[i + 1]);
    }
    if (maxX - minX <= 256.0f && maxY - minY <= 256.0f) {
        m_pieces.push_back({minX, maxX, minY, maxY});
        stepCubic(p, int32_t(m_pieces.size() - 1));
        return;
    }
    // Larger pieces are halved first, so the fixed-point steps cannot overflow.
    std::array<float, 8> second;
    for (int k = 0; k < 2; ++k) {
        const float a = (p[2 + k] + p[4 + k]) / 2.0f;
        second[6 + k] = p[6 + k];
        second[4 + k] = (p[4 + k] + p[6 + k]) / 2.0f;
        second[2 + k] = (a + second[4 + k]) / 2.0f;
        p[2 + k] = (p[k] + p[2 + k]) / 2.0f;
        p[4 + k] = (p[2 + k] + a) / 2.0f;
        p[6 + k] = second[k] = (p[4 + k] + second[2 + k]) / 2.0f;
    }
    addBoundedCubic(p);
    addBoundedCubic(second);
}

void CurveRasterizer::stepCubic(const std::array<float, 8>& p, int32_t piece) {
    // Forward differences in fixed point, eight steps to start with: a step
    // is halved while the curve bends too fast for it, and doubled back
    // while it moves little, so the points follow the curve to within the
    // fixed-point grid. Coordinates are 1/1024 pixel; the differences carry
    // six more fractional bits, three more per halving.
    const int64_t x0 = fixedOf(p[0]), y0 = fixedOf(p[1]);
    const int64_t xe = fixedOf(p[6]), ye = fixedOf(p[7]);
    auto coefficient = [](float v, float scale) { return int64_t(int32_t(v * scale)); };
    const int64_t ax = coefficient(-p[0] + p[2] * 3.0f - p[4] * 3.0f + p[6], 128.0f);
    const int64_t ay = coefficient(-p[1] + p[3] * 3.0f - p[5] * 3.0f + p[7], 128.0f);
    const int64_t bx = coefficient(p[0] * 3.0f - p[2] * 6.0f + p[4] * 3.0f, 2048.0f);
    const int64_t by = coefficient(p[1] * 3.0f - p[3] * 6.0f + p[5] * 3.0f, 2048.0f);
    const int64_t cx = coefficient(p[0] * -3.0f + p[2] * 3.0f, 8192.0f);
    const int64_t cy = coefficient(p[1] * -3.0f + p[3] * 3.0f, 8192.0f);
    const int64_t dddx = 6 * ax, dddy = 6 * ay;
    int64_t ddx = dddx + bx, ddy = dddy + by;
    int64_t dx = ax + (bx >> 1) + cx, dy = ay + (by >> 1) + cy;
    int64_t px = (x0 & 1023) << 6, py = (y0 & 1023) << 6;
    const int64_t wholeX = x0 & ~int64_t(1023), wholeY = y0 & ~int64_t(1023);
    int64_t count = 8, shift = 6, increaseBound = 1 << 15, decreaseBound = 1 << 18;
    int64_t lastX = x0, lastY = y0;
    while (count > 0) {
        while (std::abs(ddx) > decreaseBound || std::abs(ddy) > decreaseBound) {
            ddx = (ddx << 1) - dddx;
            ddy = (ddy << 1) - dddy;
            dx = (dx << 2) - (ddx >> 1);
            dy = (dy << 2) - (ddy >> 1);
            count <<= 1;
            decreaseBound <<= 3;
            increaseBound <<= 3;
            px <<= 3;
            py <<= 3;
            shift += 3;
        }
        while ((count & 1) == 0 && shift > 6 && std::abs(dx) <= increaseBound &&
               std::abs(dy) <= increaseBound) {
            dx = (dx >> 2) + (ddx >> 3);
            dy = (dy >> 2) + (ddy >> 3);
            ddx = (ddx + dddx) >> 1;
            ddy = (ddy + dddy) >> 1;
            count >>= 1;
            decreaseBound >>= 3;
            increaseBound >>= 3;
            px >>= 3;
            py >>= 3;
            shift -= 3;
        }
        if (--count > 0) {
            px += dx;
            py += dy;
            dx += ddx;
            dy += ddy;
            ddx += dddx;
            ddy += dddy;
            int64_t x = wholeX + (px >> shift), y = wholeY + (py >> shift);
            // Never past the end point.
            if (((xe - x) ^ (xe - x0)) < 0) x = xe;
            if (((ye - y) ^ (ye - y0)) < 0) y = ye;
            addFixedSegment(lastX, lastY, x, y, piece);
            lastX = x;
            lastY = y;
        } else {
            addFixedSegment(lastX, lastY, xe, ye, piece);
        }
    }
}

void CurveRasterizer::addSegment(Point from, Point to) {
    addFixedSegment(fixedOf(float(from.x)), fixedOf(float(from.y)), fixedOf(float(to.x)),
                    fixedOf(float(to.y)));
}

void CurveRasterizer::addFixedSegment(int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                                      int32_t piece) {
    x0 += m_shift;
    y0 += m_shift;
    x1 += m_shift;
    y1 += m_shift;
    m_segments.push_back({x0, y0, x1, y1, piece});
    addEdge(x0, y0, x1, y1);
}

void CurveRasterizer::addEdge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // A horizontal edge cannot pass from one side of a row's centre to the other, and its height
    // would be a zero divisor below.
    if (y0 == y1) return;
    int winding = 1;
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        winding = -1;
    }
    // The first row whose centre is at or below y0.
    const int64_t v = y0 - 512;
    // Division rounded up for either sign: y0 = 512 gives row 0, 513 gives row 1, and -600 gives
    // row -1, whose centre is -512.
    const int64_t firstRow = v >= 0 ? (v + 1023) / 1024 : -((-v) / 1024);
    const int64_t centre = firstRow * 1024 + 512;
    // The lower end is exclusive, so two edges that meet exactly on a centre are not both counted
    // there. An edge lying between two centres is dropped.
    if (centre >= y1) return;
    Edge e;
    e.firstRow = firstRow;
    // An edge from 0 to 2560 starts at row 0 with centre 512 and ends before row (2048 + 1023) /
    // 1024 = 2, whose centre is 2560 itself.
    e.endRow = firstRow + (y1 - centre + 1023) / 1024;
    // The products are formed in 128 bits because two large fixed-point distances multiplied
    // together can exceed 64.
    e.firstX = x0 + truncatedDivide(__int128(centre - y0) * (x1 - x0), y1 - y0);
    e.stepX = truncatedDivide(__int128(x1 - x0) * 1024, y1 - y0);
    e.winding = winding;
    m_edges.push_back(e);
}

// Here y is a row index, not a fixed-point value. The result is sorted from left to right because
// fill sums the windings in that order and inks wherever the sum is not zero.
void CurveRasterizer::crossings(int64_t y, std::vector<std::pair<int64_t, int>>& out) const {
    out.clear();
    for (const Edge& e : m_edges) {
        if (y >= e.firstRow && y < e.endRow) out.emplace_back(e.crossingAt(y), e.winding);
    }
    std::sort(out.begin(), out.end());
}

}  // namespace platform

namespace platform {

namespace {

// Clears the fraction bits, which rounds down to the pixel's edge for negative values as well: -1
// becomes -1024.
constexpr int64_t kWholeMask = ~int64_t(1023);

// Where a segment leaves the pixel holding its end (x, y), walking toward
// (towardX, towardY), nudged half a pixel along the boundary it crosses; an
// end on a pixel boundary is only nudged to the centre of its pixel.
void exitPoint(int64_t x, int64_t y, int64_t towardX, int64_t towardY, int64_t dx, int64_t dy,
               int64_t& rx, int64_t& ry) {
    const int64_t fx = x & kWholeMask, fy = y & kWholeMask;
    if (fx == x || fy == y) {
        rx = x + 512;
        ry = y + 512;
        return;
    }
    const int64_t bx = x < towardX ? fx + 1024 : fx;
    const int64_t by = y < towardY ? fy + 1024 : fy;
    // The vertical boundary is tried first and the horizontal one taken if the crossing falls
    // outside the pixel's rows. From (100, 100) toward (2148, 1124), bx is 1024 and cross is 100 +
    // 924 * 1024 / 2048 = 562, so the exit is (1024, 1074).
    const int64_t cross = y + truncatedDivide(__int128(bx - x) * dy, dx);
    if (cross >= fy && cross <= fy + 1024) {
        rx = bx;
        ry = cross + 512;
    } else {
        rx = x + truncatedDivide(__int128(by - y) * dx, dy) + 512;
        ry = by;
    }
}

// Moves the end (a1, b1) of a pixel line onto the nearer of the limits of
// its a axis when it lies beyond it, sliding b1 along the line; false when
// both ends are beyond the same limit.
bool clipEnd(double low, double high, int64_t& a1, int64_t& b1, int64_t a2, int64_t b2) {
    const auto here = double(a1);
    const auto there = double(a2);
    if (here >= low && here <= high) return true;
    double limit;
    if (here < low) {
        if (there < low) return false;
        limit = low;
    } else {
        if (there > high) return false;
        limit = high;
    }
    b1 = int64_t(double(b1) + (limit - here) * double(b2 - b1) / double(a2 - a1));
    a1 = int64_t(limit);
    return true;
}

bool clipToBox(CurveRasterizer::PixelLine& l, double minX, double minY, double maxX, double maxY) {
    return clipEnd(minY, maxY, l.y0, l.x0, l.y1, l.x1) &&
           clipEnd(minY, maxY, l.y1, l.x1, l.y0, l.x0) &&
           clipEnd(minX, maxX, l.x0, l.y0, l.x1, l.y1) &&
           clipEnd(minX, maxX, l.x1, l.y1, l.x0, l.y0);
}

}  // namespace

std::vector<CurveRasterizer::PixelLine> CurveRasterizer::outlineLines(int32_t clipX0,
                                                                      int32_t clipY0,
                                                                      int32_t clipX1,
                                                                      int32_t clipY1) const {
    // A pixel x covers device coordinates [x - 0.5, x + 0.5); the far edge
    // stays out by a fixed-point step.
    constexpr float kStep = 1.0f / 1024.0f;
    const float minX = float(clipX0) - 0.5f, maxX = float(clipX1) - 0.5f - kStep;
    const float minY = float(clipY0) - 0.5f, maxY = float(clipY1) - 0.5f - kStep;
    std::vector<PixelLine> lines;
    for (const auto& [x1, y1, x2, y2, piece] : m_segments) {
        bool cut = false;
        if (piece >= 0) {
            const auto& [pMinX, pMaxX, pMinY, pMaxY] = m_pieces[size_t(piece)];
            if (maxX < pMinX || minX > pMaxX || maxY < pMinY || minY > pMaxY) continue;
            cut = minX > pMinX || maxX < pMaxX || minY > pMinY || maxY < pMaxY;
        }
        const int64_t c = (x1 ^ x2) | (y1 ^ y2);
        if ((c & kWholeMask) == 0) {
            // Inside one pixel: only a segment of no length marks it.
            if (c == 0) {
                const int64_t px = (x1 + 512) >> 10, py = (y1 + 512) >> 10;
                lines.push_back({px, py, px, py});
            }
            continue;
        }
        int64_t rx1, ry1, rx2, ry2;
        if (x1 == x2 || y1 == y2) {
            rx1 = x1 + 512;
            ry1 = y1 + 512;
            rx2 = x2 + 512;
            ry2 = y2 + 512;
        } else {
            exitPoint(x1, y1, x2, y2, x2 - x1, y2 - y1, rx1, ry1);
            exitPoint(x2, y2, x1, y1, x2 - x1, y2 - y1, rx2, ry2);
        }
        PixelLine line{rx1 >> 10, ry1 >> 10, rx2 >> 10, ry2 >> 10};
        if (cut && !clipToBox(line, clipX0, clipY0, float(clipX1) - kStep, float(clipY1) - kStep)) {
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace platform
