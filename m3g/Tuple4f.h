#pragma once

namespace m3g {

// The four public floats and component-wise arithmetic that vectors and
// quaternions share; Derived is the concrete type the operations take.
template <class Derived>
class Tuple4f {
  public:
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Tuple4f() = default;
    constexpr Tuple4f(float nx, float ny, float nz, float nw) : x(nx), y(ny), z(nz), w(nw) {}

    void add(const Derived& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
    }
    void sub(const Derived& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
    }
    void mul(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
    }
    float dot(const Derived& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
};

}  // namespace m3g
