/*
 * Arcs and rounded rectangles are appended to a path as moves, lines and cubics, computed in
 * double precision and rounded to single as each point is handed over. An arc is cut into equal
 * pieces of at most a quarter turn, while a rounded rectangle is a fixed round of four sides and
 * four corners that ends closed. A negative width or height appends nothing.
 */
#include "platform/raster/EllipsePaths.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesToRadians = 0.017453292519943295;

// Control point distance, as a fraction of the radius, of the cubic that
// best follows an arc of the given angle.
double controlFactor(double angle) {
    // A quarter turn gives 4/3 * 0.7071 / 1.7071 = 0.5523, the constant used for whole ellipses.
    // The result takes the sign of the angle, which keeps the control points on the right side for
    // either direction.
    angle /= 2.0;
    return 4.0 / 3.0 * std::sin(angle) / (1.0 + std::cos(angle));
}

}  // namespace

void appendArc(CurveRasterizer& path, double x, double y, double width, double height,
               float startAngle, float extent, ArcClosure closure) {
    if (width < 0 || height < 0) return;
    const double rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    // y grows downwards, so counter-clockwise angles turn negative.
    double angle = -double(startAngle) * kDegreesToRadians;
    const double sweep = -double(extent);
    int pieces;
    double increment, cv;
    if (sweep >= 360.0 || sweep <= -360.0) {
        pieces = 4;
        increment = kPi / 2;
        cv = 0.5522847498307933;
        if (sweep < 0) {
            increment = -increment;
            cv = -cv;
        }
    } else {
        // An extent of 100 becomes two pieces of 50 degrees. An extent of 0 gives no pieces, so no
        // curve follows the starting point.
        pieces = int(std::ceil(std::abs(sweep) / 90.0));
        increment = (sweep / pieces) * kDegreesToRadians;
        cv = controlFactor(increment);
        if (cv == 0) pieces = 0;
    }
    path.moveTo(float(cx + std::cos(angle) * rx), float(cy + std::sin(angle) * ry));
    for (int i = 0; i < pieces; ++i) {
        const double a0 = angle + increment * i;
        double ux = std::cos(a0), uy = std::sin(a0);
        // The control points lie on the tangents at the piece's ends, forward from a0 and back
        // from a1, on a unit circle then stretched by rx and ry.
        const float c1x = float(cx + (ux - cv * uy) * rx), c1y = float(cy + (uy + cv * ux) * ry);
        const double a1 = a0 + increment;
        ux = std::cos(a1);
        uy = std::sin(a1);
        path.cubicTo(c1x, c1y, float(cx + (ux + cv * uy) * rx), float(cy + (uy - cv * ux) * ry),
                     float(cx + ux * rx), float(cy + uy * ry));
    }
    // Closing draws the second radius, from the centre back to the start. An open arc is left
    // unclosed, so it needs a close before it is filled.
    if (closure == ArcClosure::Pie) {
        path.lineTo(float(cx), float(cy));
        path.close();
    }
}

void appendRoundRect(CurveRasterizer& path, double x, double y, double w, double h, double arcWidth,
                     double arcHeight) {
    if (w < 0 || h < 0) return;
    // With w = 10 and an arc width of 30, aw is 10 and each corner takes 5, so opposite corners
    // meet but never overlap.
    const double aw = std::min(w, std::abs(arcWidth)), ah = std::min(h, std::abs(arcHeight));
    // A quarter ellipse's control points sit this far in from the corner.
    const double a = 1.0 - std::cos(kPi / 4), b = std::tan(kPi / 4);
    const double c = std::sqrt(1.0 + b * b) - 1 + a;
    const double cv = 4.0 / 3.0 * a * b / c;
    // Here cv comes to 0.5523 and acv to 0.2239; the half is there because a corner's radius is
    // half the arc width.
    const double acv = (1.0 - cv) / 2.0;
    // A point is x + fx * w + gx * aw, y + fy * h + gy * ah.
    auto px = [&](double fx, double gx) { return float(x + fx * w + gx * aw); };
    auto py = [&](double fy, double gy) { return float(y + fy * h + gy * ah); };
    path.moveTo(px(0, 0), py(0, 0.5));
    path.lineTo(px(0, 0), py(1, -0.5));
    path.cubicTo(px(0, 0), py(1, -acv), px(0, acv), py(1, 0), px(0, 0.5), py(1, 0));
    path.lineTo(px(1, -0.5), py(1, 0));
    path.cubicTo(px(1, -acv), py(1, 0), px(1, 0), py(1, -acv), px(1, 0), py(1, -0.5));
    path.lineTo(px(1, 0), py(0, 0.5));
    path.cubicTo(px(1, 0), py(0, acv), px(1, -acv), py(0, 0), px(1, -0.5), py(0, 0));
    path.lineTo(px(0, 0.5), py(0, 0));
    path.cubicTo(px(0, acv), py(0, 0), px(0, 0), py(0, acv), px(0, 0), py(0, 0.5));
    path.close();
}

}  // namespace platform
