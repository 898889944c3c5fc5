#pragma once

#include "m3g/Tuple4f.h"

namespace m3g {

// A four-float vector; operations change the receiver unless they return a value.
class Vec4f : public Tuple4f<Vec4f> {
  public:
    using Tuple4f::sub;
    using Tuple4f::Tuple4f;

    void set(float x, float y, float z, float w);
    void set(const Vec4f& v);
    // receiver = a - b
    void sub(const Vec4f& a, const Vec4f& b);
    // Length of (x, y, z); w does not count.
    float length() const;
    // receiver = a x b on (x, y, z), w = 0
    void cross(const Vec4f& a, const Vec4f& b);
    // Divides by the four-component length; a near-zero vector is left alone.
    bool normalize();
    void debugPrint() const;
};

}  // namespace m3g
