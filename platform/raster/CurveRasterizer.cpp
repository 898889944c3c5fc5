/*
 * Path calls become segments in 1/1024 pixel units, from which come the crossings of each row's
 * centre for a fill and the pixel lines of a thin outline. Lines, curve steps and closing lines
 * all pass through addSegment, which stores the segment for outlineLines and derives the edge that
 * crossings reads. Points get their origin and shift once, in place, so later steps work in raster
 * coordinates. moveTo comes first, since it sets the point that lineTo and cubicTo continue from
 * and close returns to.
 */
#include "platform/raster/CurveRasterizer.h"

#include <cmath>

namespace platform {

namespace {

constexpr double kFixedOne = 1024.0;
constexpr int kStepsPerPiece = 8;

// Rounds down for negative values too, so the grid stays even across zero: -0.0005 becomes -1, not
// 0.
int64_t toFixed(double v) {
    return int64_t(std::floor(v * kFixedOne));
}

// C-style division, truncating toward zero.
int64_t truncatedDivide(__int128 a, __int128 b) {
    return int64_t(a / b);
}

// Parameters in (0, 1) where one coordinate of the cubic turns.
void turningPoints(double p0, double p1, double p2, double p3, std::vector<double>& out) {
    // These are the coefficients of a third of the derivative, a*t^2 + b*t + c. With the values 0,
    // 1, 1, 0 they are a = 0, b = -2, c = 1, so the linear branch finds the turn at 0.5.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    double roots[2];
    int n = 0;
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) roots[n++] = -c / b;
    } else {
        const double d = b * b - 4 * a * c;
        if (d >= 0) {
            const double s = std::sqrt(d);
            roots[n++] = (-b - s) / (2 * a);
            roots[n++] = (-b + s) / (2 * a);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (roots[i] > 0 && roots[i] < 1) out.push_back(roots[i]);
    }
}

}  // namespace

CurveRasterizer::Point CurveRasterizer::place(float x, float y) const {
    const float px = float(double(x) + m_offsetX), py = float(double(y) + m_offsetY);
    return {double(px + m_shift), double(py + m_shift)};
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
    std::vector<double> cuts;
    turningPoints(rest[0].x, rest[1].x, rest[2].x, rest[3].x, cuts);
    turningPoints(rest[0].y, rest[1].y, rest[2].y, rest[3].y, cuts);
    std::sort(cuts.begin(), cuts.end());
    // If x and y turn at the same t, the second cut would have u = 0 and split off a piece of no
    // length.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    double done = 0;
    for (double t : cuts) {
        // Split what is left at t, rescaled to its own parameter range.
        const double u = (t - done) / (1 - done);
        auto lerp = [u](Point a, Point b) {
            return Point{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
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
    Point previous = c[0];
    for (int k = 1; k < kStepsPerPiece; ++k) {
        const double t = double(k) / kStepsPerPiece, mt = 1 - t;
        const double w0 = mt * mt * mt, w1 = 3 * mt * mt * t, w2 = 3 * mt * t * t, w3 = t * t * t;
        const Point p{w0 * c[0].x + w1 * c[1].x + w2 * c[2].x + w3 * c[3].x,
                      w0 * c[0].y + w1 * c[1].y + w2 * c[2].y + w3 * c[3].y};
        addSegment(previous, p);
        previous = p;
    }
    // The last step ends on the given point itself, not on a computed one, so neighbouring pieces
    // meet without a rounding gap.
    addSegment(previous, c[3]);
}

void CurveRasterizer::addSegment(Point from, Point to) {
    const int64_t x0 = toFixed(from.x), y0 = toFixed(from.y), x1 = toFixed(to.x),
                  y1 = toFixed(to.y);
    m_segments.push_back({x0, y0, x1, y1});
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

}  // namespace

std::vector<CurveRasterizer::PixelLine> CurveRasterizer::outlineLines() const {
    std::vector<PixelLine> lines;
    for (const auto& [x1, y1, x2, y2] : m_segments) {
        // The bits in which the ends differ: none above the fraction means both lie in one pixel,
        // and zero means they are the same point.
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
        // Lines along an axis are handled apart because exitPoint divides by dx and dy.
        if (x1 == x2 || y1 == y2) {
            rx1 = x1 + 512;
            ry1 = y1 + 512;
            rx2 = x2 + 512;
            ry2 = y2 + 512;
        } else {
            exitPoint(x1, y1, x2, y2, x2 - x1, y2 - y1, rx1, ry1);
            exitPoint(x2, y2, x1, y1, x2 - x1, y2 - y1, rx2, ry2);
        }
        lines.push_back({rx1 >> 10, ry1 >> 10, rx2 >> 10, ry2 >> 10});
    }
    return lines;
}

}  // namespace platform
