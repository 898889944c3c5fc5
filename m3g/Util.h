#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "m3g/Vec4f.h"

namespace m3g {

// Colour conversion, clamping and intersection helpers.
class Util final {
  public:
    // Ray/triangle tests hit both faces.
    static constexpr bool TEST_CULL = false;

    static float clamp(float v);
    static float clamp(float v, float lo, float hi);
    static int32_t clamp(int32_t v, int32_t lo, int32_t hi);

    // out[0..3] = R, G, B, A of argb, each scaled by scale / 255.
    static std::span<float> getFloatColor(int32_t argb, float scale, std::span<float> out);
    // Packs one (alpha), three (RGB) or four (RGBA) components into 0xAARRGGBB.
    static int32_t getIntColor(std::span<const float> c);
    // Writes x, y, width, height of the overlap into out; false when there is none.
    static bool intersectRectangle(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2,
                                   int32_t y2, int32_t w2, int32_t h2, std::span<int32_t> out);
    // Two-sided ray/triangle test; on a hit result = (t, u, v, unchanged w).
    static bool intersectTriangle(const Vec4f& origin, const Vec4f& direction, const Vec4f& p0,
                                  const Vec4f& p1, const Vec4f& p2, Vec4f& result);

    // Float to int the way the engine's arithmetic truncates: toward zero,
    // saturating at the 32-bit limits, NaN giving 0.
    static int32_t toInt(float v);
    // Diagnostic text of a float: "1.0", "0.25", "-3.5E-6".
    static std::string formatFloat(float v);
    // "(x, y, z, w)"
    static std::string formatTuple(float x, float y, float z, float w);

    Util() = delete;
};

}  // namespace m3g
