#pragma once

#include <cstdint>

#include "platform/raster/CurveRasterizer.h"

namespace platform {

// Outlines of arcs and rounded rectangles as the classic desktop 2D API
// builds them: each quarter ellipse (or shorter piece) is one cubic curve.
// The box is given in raster coordinates.

enum class ArcClosure { Open, Pie };

// Angles in degrees, counter-clockwise from three o'clock, measured on the
// box as if it were square; an extent of 360 or more is the whole ellipse.
void appendArc(CurveRasterizer& path, double x, double y, double width, double height,
               float startAngle, float extent, ArcClosure closure);

void appendRoundRect(CurveRasterizer& path, double x, double y, double width, double height,
                     double arcWidth, double arcHeight);

}  // namespace platform
