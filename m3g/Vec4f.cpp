/*
 * Fills, combines, measures and prints four-float vectors. The length and the cross product look
 * at x, y and z alone, while normalize counts w as well.
 */
#include "m3g/Vec4f.h"

#include <cmath>

#include "base/ConsoleOutput.h"
#include "m3g/Defs.h"
#include "m3g/Util.h"

namespace m3g {

void Vec4f::set(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
}

void Vec4f::set(const Vec4f& v) {
    *this = v;
}

// All four differences are computed before set stores any, so the receiver may be a or b.
void Vec4f::sub(const Vec4f& a, const Vec4f& b) {
    set(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}

float Vec4f::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vec4f::cross(const Vec4f& a, const Vec4f& b) {
    // Locals first: the receiver may be a or b.
    const float cx = a.y * b.z - a.z * b.y;
    const float cy = a.z * b.x - a.x * b.z;
    const float cz = a.x * b.y - a.y * b.x;
    set(cx, cy, cz, 0);
}

bool Vec4f::normalize() {
    const float sq = dot(*this);
    // EPSILON bounds the squared length, not the length itself.
    if (sq < Defs::EPSILON) {
        return false;
    }
    mul(1.0f / std::sqrt(sq));
    return true;
}

void Vec4f::debugPrint() const {
    base::ConsoleOutput::out().writeLine(Util::formatTuple(x, y, z, w));
}

}  // namespace m3g
