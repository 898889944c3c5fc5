#pragma once

#include <span>

#include "m3g/Tuple4f.h"
#include "m3g/Vec4f.h"

namespace m3g {

// A quaternion: vector part (x, y, z), scalar part w.
class Quat4f : public Tuple4f<Quat4f> {
  public:
    using Tuple4f::mul;
    using Tuple4f::Tuple4f;

    constexpr Quat4f() = default;
    explicit Quat4f(std::span<const float> v);

    void set(const Quat4f& q);
    // Exactly four entries (x, y, z, w).
    void set(std::span<const float> v);
    void setIdentity();
    // receiver = receiver x q (Hamilton product)
    void mul(const Quat4f& q);
    void conjugate(const Quat4f& q);
    void normalize();
    void exp(const Quat4f& q);
    void log(const Quat4f& q);
    // receiver = log(conjugate(a) x b)
    void logDiff(const Quat4f& a, const Quat4f& b);
    // Negates the receiver when it lies on the far side of q.
    void pickClosest(const Quat4f& q);
    // angle in degrees
    void setAngleAxis(float angle, float ax, float ay, float az);
    // out[0] = angle in degrees, out[1..3] = unit axis
    void getAngleAxis(std::span<float> out) const;
    // Not renormalised, and q1 is not flipped to the near side.
    void slerp(float t, const Quat4f& q0, const Quat4f& q1);
    void squad(float t, const Quat4f& q0, const Quat4f& a, const Quat4f& b, const Quat4f& q1);
    // The rotation taking direction from to direction to, optionally about up only.
    void setRotation(const Vec4f& from, const Vec4f& to, const Vec4f* up);
    void print() const;
};

}  // namespace m3g
