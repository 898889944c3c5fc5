/*
 * Does the quaternion arithmetic behind rotations: products, logarithms, interpolation, and
 * conversion to and from an angle and axis. Results go into the receiver, and the longer
 * operations are built from the shorter ones, as squad is from three slerps and setRotation from
 * setAngleAxis. Angles are passed in degrees but stored halved, since w of a unit quaternion is
 * the cosine of half the angle.
 */
#include "m3g/Quat4f.h"

#include <algorithm>
#include <cmath>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "m3g/Defs.h"
#include "m3g/Util.h"

namespace m3g {

Quat4f::Quat4f(std::span<const float> v) {
    set(v);
}

void Quat4f::set(const Quat4f& q) {
    *this = q;
}

void Quat4f::set(std::span<const float> v) {
    if (v.size() != 4) {
        throw base::RuntimeException("Invalid number of components for quaternion");
    }
    *this = Quat4f(v[0], v[1], v[2], v[3]);
}

void Quat4f::setIdentity() {
    *this = Quat4f(0, 0, 0, 1);
}

void Quat4f::mul(const Quat4f& q) {
    // The old components feed all four sums, so they are copied before w is overwritten.
    const Quat4f p = *this;
    w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
    x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
    y = p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x;
    z = p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w;
}

void Quat4f::conjugate(const Quat4f& q) {
    *this = Quat4f(-q.x, -q.y, -q.z, q.w);
}

void Quat4f::normalize() {
    const float sq = dot(*this);
    // So short a quaternion has no usable direction, and dividing by its length would blow up
    // rounding noise.
    if (sq <= Defs::EPSILON) {
        setIdentity();
        return;
    }
    mul(1.0f / std::sqrt(sq));
}

void Quat4f::exp(const Quat4f& q) {
    const float theta = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (theta <= Defs::EPSILON) {
        setIdentity();
        return;
    }
    const float s = std::sin(theta) / theta;
    *this = Quat4f(q.x * s, q.y * s, q.z * s, std::cos(theta));
}

void Quat4f::log(const Quat4f& q) {
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s <= Defs::EPSILON) {
        *this = Quat4f(0, 0, 0, 0);
        return;
    }
    // For a unit q, s is the sine of the half angle: (0, 0, 0.7071, 0.7071) gives f = 0.7854 /
    // 0.7071 and the result (0, 0, 0.7854, 0), which exp turns back.
    const float f = std::atan2(s, q.w) / s;
    *this = Quat4f(q.x * f, q.y * f, q.z * f, 0);
}

void Quat4f::logDiff(const Quat4f& a, const Quat4f& b) {
    // Working in a local keeps a and b intact when one of them is the receiver.
    Quat4f d;
    d.conjugate(a);
    d.mul(b);
    log(d);
}

void Quat4f::pickClosest(const Quat4f& q) {
    if (dot(q) < 0) {
        mul(-1.0f);
    }
}

void Quat4f::setAngleAxis(float angle, float ax, float ay, float az) {
    const float sq = ax * ax + ay * ay + az * az;
    if (sq >= Defs::EPSILON) {
        const float inv = 1.0f / std::sqrt(sq);
        ax *= inv;
        ay *= inv;
        az *= inv;
    }
    // For 90 degrees about (0, 0, 2) the axis has become (0, 0, 1) and h is 45 degrees, giving (0,
    // 0, 0.7071, 0.7071).
    const float h = angle * 0.5f * Defs::DEG2RAD;
    const float s = std::sin(h);
    *this = Quat4f(ax * s, ay * s, az * s, std::cos(h));
}

void Quat4f::getAngleAxis(std::span<float> out) const {
    if (out.size() < 4) {
        throw base::ArrayIndexOutOfBoundsException("angle and axis need four entries");
    }
    const float s = std::sqrt(x * x + y * y + z * z);
    if (s <= Defs::EPSILON) {
        out[1] = 0;
        out[2] = 0;
        out[3] = 1;
    } else {
        out[1] = x / s;
        out[2] = y / s;
        out[3] = z / s;
    }
    // Rounding can push w of a unit quaternion just past 1.
    out[0] = std::acos(std::clamp(w, -1.0f, 1.0f)) * 114.59156f;
}

void Quat4f::slerp(float t, const Quat4f& q0, const Quat4f& q1) {
    const float c = q0.dot(q1);
    float s0;
    float s1;
    if (1 + c <= Defs::EPSILON) {
        // Opposite quaternions: go through the perpendicular one.
        const Quat4f a = q0;
        // Its dot product with a is -xy + xy - zw + wz = 0, whatever a holds.
        const Quat4f perp(-a.y, a.x, -a.w, a.z);
        s0 = std::sin((1 - t) * Defs::HALF_PI);
        s1 = std::sin(t * Defs::HALF_PI);
        *this =
            Quat4f(s0 * a.x + s1 * perp.x, s0 * a.y + s1 * perp.y, s0 * a.z + s1 * perp.z, perp.w);
        return;
    }
    // Nearly equal inputs would make sinOmega almost 0 below, so the weights are linear here.
    if (1 - c <= Defs::EPSILON) {
        s0 = 1 - t;
        s1 = t;
    } else {
        const float omega = std::acos(c);
        const float sinOmega = std::sin(omega);
        s0 = std::sin((1 - t) * omega) / sinOmega;
        s1 = std::sin(t * omega) / sinOmega;
    }
    *this = Quat4f(s0 * q0.x + s1 * q1.x, s0 * q0.y + s1 * q1.y, s0 * q0.z + s1 * q1.z,
                   s0 * q0.w + s1 * q1.w);
}

void Quat4f::squad(float t, const Quat4f& q0, const Quat4f& a, const Quat4f& b, const Quat4f& q1) {
    Quat4f outer;
    outer.slerp(t, q0, q1);
    Quat4f inner;
    inner.slerp(t, a, b);
    // The inner curve's weight is 0 at t = 0 and t = 1 and peaks at 0.5 halfway.
    slerp(2 * t * (1 - t), outer, inner);
}

void Quat4f::setRotation(const Vec4f& from, const Vec4f& to, const Vec4f* up) {
    if (from.w != 0 || to.w != 0) {
        throw base::RuntimeException();
    }
    Vec4f a = from;
    Vec4f b = to;
    Vec4f u;
    if (up != nullptr) {
        u = *up;
        u.normalize();
        // Removing the parts along u leaves both directions in the plane perpendicular to it, so
        // the turn is about u alone. A direction parallel to u vanishes here and ends in the
        // identity below.
        Vec4f pa = u;
        pa.mul(a.dot(u));
        a.sub(pa);
        Vec4f pb = u;
        pb.mul(b.dot(u));
        b.sub(pb);
    }
    if (!a.normalize() || !b.normalize()) {
        setIdentity();
        return;
    }
    const float c = a.dot(b);
    if (c > 0.99999f) {
        setIdentity();
    } else if (c >= -0.99999f) {
        Vec4f axis;
        axis.cross(a, b);
        setAngleAxis(std::acos(c) / Defs::DEG2RAD, axis.x, axis.y, axis.z);
    } else if (up != nullptr) {
        setAngleAxis(180, u.x, u.y, u.z);
    } else {
        const float fx = std::fabs(a.x);
        const float fy = std::fabs(a.y);
        const float fz = std::fabs(a.z);
        // Opposite directions have no cross product to turn about. The axis least aligned with a
        // is taken and its part along a removed: a = (1, 0, 0) picks Y_AXIS.
        Vec4f e = Defs::Z_AXIS;
        if (fx <= fy && fx <= fz) {
            e = Defs::X_AXIS;
        } else if (fy <= fx && fy <= fz) {
            e = Defs::Y_AXIS;
        }
        Vec4f along = a;
        along.mul(a.dot(e));
        e.sub(along);
        setAngleAxis(180, e.x, e.y, e.z);
    }
}

void Quat4f::print() const {
    base::ConsoleOutput::out().writeLine(Util::formatTuple(x, y, z, w));
}

}  // namespace m3g
