/*
 * Small stateless helpers for clamping, packing and unpacking colours, intersection tests, and
 * converting floats to integers and text. The colour functions translate between a packed integer
 * with alpha in the top byte and floats ordered red, green, blue, alpha. The intersection tests
 * report a hit through their return value and put the details into an output argument, which may
 * be partly written even when they return false.
 */
#include "m3g/Util.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/Errors.h"
#include "m3g/Defs.h"

namespace m3g {

namespace {

// Unlike std::clamp, defined for lo > hi: lo wins.
template <class T>
T clampTo(T v, T lo, T hi) {
    if (v < lo) {
        return lo;
    }
    return v > hi ? hi : v;
}

}  // namespace

float Util::clamp(float v) {
    return clampTo(v, 0.0f, 1.0f);
}

float Util::clamp(float v, float lo, float hi) {
    return clampTo(v, lo, hi);
}

int32_t Util::clamp(int32_t v, int32_t lo, int32_t hi) {
    return clampTo(v, lo, hi);
}

std::span<float> Util::getFloatColor(int32_t argb, float scale, std::span<float> out) {
    // Unsigned, so that shifting alpha down by 24 brings in zeros instead of copies of the sign
    // bit. With scale 1, 0x80FF0000 gives 1, 0, 0 and about 0.502.
    const auto bits = static_cast<uint32_t>(argb);
    const uint32_t channels[4] = {(bits >> 16) & 0xFF, (bits >> 8) & 0xFF, bits & 0xFF, bits >> 24};
    for (size_t i = 0; i < 4; ++i) {
        // Tested per entry, so a short span is filled as far as it goes before the throw.
        if (i >= out.size()) {
            throw base::ArrayIndexOutOfBoundsException(std::to_string(i));
        }
        out[i] = static_cast<float>(channels[i]) * scale / 255.0f;
    }
    return out;
}

namespace {

uint32_t colorByte(float c) {
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 128, and 1 gives 255.5,
    // which is cut to 255.
    return static_cast<uint32_t>(Util::clamp(c) * 255.0f + 0.5f);
}

}  // namespace

// The entry count selects the meaning: one is alpha over white, three are an opaque colour, four
// add alpha. A single 0.5 gives 0x80FFFFFF. From five entries on, the first three are used and
// alpha stays 255.
int32_t Util::getIntColor(std::span<const float> c) {
    uint32_t r = 0xFF;
    uint32_t g = 0xFF;
    uint32_t b = 0xFF;
    uint32_t a = 0xFF;
    switch (c.size()) {
        case 0:
        case 2:
            throw base::ArrayIndexOutOfBoundsException(std::to_string(c.size()));
        case 1:
            a = colorByte(c[0]);
            break;
        case 4:
            a = colorByte(c[3]);
            [[fallthrough]];
        default:
            r = colorByte(c[0]);
            g = colorByte(c[1]);
            b = colorByte(c[2]);
            break;
    }
    return static_cast<int32_t>((a << 24) | (r << 16) | (g << 8) | b);
}

bool Util::intersectRectangle(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2,
                              int32_t y2, int32_t w2, int32_t h2, std::span<int32_t> out) {
    if (out.size() < 4) {
        throw base::ArrayIndexOutOfBoundsException("rectangle needs four entries");
    }
    // One axis at a time: start into out[at], extent into out[at + 2].
    const auto overlap = [&out](int32_t a, int32_t aLength, int32_t b, int32_t bLength, size_t at) {
        const int32_t start = std::max(a, b);
        const int32_t end = std::min(a + aLength, b + bLength);
        // Edges that only touch count as an overlap of extent 0. Spans of 10 from 0 and 8 from 6
        // overlap from 6 with extent 4.
        if (end - start < 0) {
            return false;
        }
        out[at] = start;
        out[at + 2] = end - start;
        return true;
    };
    // The second axis is tried only if the first overlaps; when it then fails, out[0] and out[2]
    // have already been written.
    return overlap(x1, w1, x2, w2, 0) && overlap(y1, h1, y2, h2, 1);
}

// Solves origin + t * direction = p0 + u * e1 + v * e2 and returns t, u and v in result.x, y and
// z. From (0.25, 0.25, 1) along (0, 0, -1), the triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) gives t =
// 1, u = 0.25, v = 0.25. The sign of t is not tested, so a hit behind the origin also returns
// true, with negative x.
bool Util::intersectTriangle(const Vec4f& origin, const Vec4f& direction, const Vec4f& p0,
                             const Vec4f& p1, const Vec4f& p2, Vec4f& result) {
    Vec4f e1;
    e1.sub(p1, p0);
    Vec4f e2;
    e2.sub(p2, p0);
    Vec4f p;
    p.cross(direction, e2);
    const float det = e1.dot(p);
    // A determinant near zero means the ray runs almost parallel to the plane. Taking the absolute
    // value accepts hits from both sides.
    if (std::fabs(det) < Defs::EPSILON) {
        return false;
    }
    const float invDet = 1.0f / det;
    Vec4f s;
    s.sub(origin, p0);
    result.y = s.dot(p) * invDet;
    if (result.y < 0 || result.y > 1) {
        return false;
    }
    Vec4f q;
    q.cross(s, e1);
    result.z = direction.dot(q) * invDet;
    if (result.z < 0 || result.y + result.z > 1) {
        return false;
    }
    result.x = e2.dot(q) * invDet;
    return true;
}

// Truncates toward zero and saturates, because casting NaN or an out-of-range float to an integer
// is undefined. The upper test uses 2^31 since the largest int32_t has no exact float.
int32_t Util::toInt(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

std::string Util::formatFloat(float v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // Whole numbers get a decimal part, so 1 becomes "1.0". This must come before the exponent
    // letter is changed, or 1e10 would no longer match and would end as "1E+10.0" instead of
    // "1E+10".
    if (std::isfinite(v) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    if (const auto e = text.find('e'); e != std::string::npos) {
        text[e] = 'E';
    }
    return text;
}

std::string Util::formatTuple(float x, float y, float z, float w) {
    return "(" + formatFloat(x) + ", " + formatFloat(y) + ", " + formatFloat(z) + ", " +
           formatFloat(w) + ")";
}

}  // namespace m3g
