#pragma once

#include <array>
#include <memory>
#include <span>

#include "m3g/Quat4f.h"
#include "m3g/Vec4f.h"

namespace m3g {

class VertexArray;

// A 4x4 matrix. Stored column-major (row r, column c at 4c + r); the public
// array interface (get, set) is row-major.
class Transform {
  public:
    using Matrix = std::array<float, 16>;

    Transform();
    // Copies own a new array; assignment copies the values into this one's array.
    Transform(const Transform& t);
    Transform& operator=(const Transform& t);

    void setIdentity();
    // A null t is a NullPointerException.
    void set(const Transform* t);
    // Row-major, at least 16 entries.
    void set(std::span<const float> m);
    void get(std::span<float> m) const;
    // The column-major storage itself, shared: later changes show through it,
    // except transpose, which moves this transform to a new array.
    std::shared_ptr<Matrix> getMatrix();
    std::shared_ptr<const Matrix> getMatrix() const;

    // receiver = receiver * t
    void postMultiply(const Transform& t);
    void mulRight(const Transform& t);
    // receiver = t * receiver
    void mulLeft(const Transform& t);
    // result = a * b on column-major arrays; result may be a or b.
    static void mul(Matrix& result, const Matrix& a, const Matrix& b);

    void postScale(float sx, float sy, float sz);
    void scale(float sx, float sy, float sz);
    void postTranslate(float tx, float ty, float tz);
    void translate(float tx, float ty, float tz);
    void preTranslate(float tx, float ty, float tz);
    // angle in degrees; a zero axis needs a zero angle
    void postRotate(float angle, float ax, float ay, float az);
    // all four zero is refused
    void postRotateQuat(float qx, float qy, float qz, float qw);
    void preRotateQuat(float qx, float qy, float qz, float qw);
    // postRotate and postRotateQuat without their argument checks
    void rotate(float angle, float ax, float ay, float az);
    void rotateQuat(float qx, float qy, float qz, float qw);

    // Column-major R(q) of the normalised quaternion.
    static Matrix rotationMatrix(const Quat4f& q);
    static Matrix scalingMatrix(float sx, float sy, float sz);
    static Matrix translationMatrix(float tx, float ty, float tz);

    // A singular matrix is an ArithmeticException.
    void invert();
    // out = inverse; a singular matrix is an IllegalStateException.
    void getInverse(Transform& out) const;
    // Replaces the storage by a new, transposed array.
    void transpose();
    // Bottom row exactly 0 0 0 1.
    bool isWUnity() const;

    // v = M * v
    void transform(Vec4f& v) const;
    // Each group of four entries is replaced by M times it.
    void transform(std::span<float> v) const;
    // out[4i .. 4i + 3] = M * (x, y, z or 0, w ? 1 : 0) of vertex i, raw values
    // without scale or bias; four-component arrays are refused.
    void transform(const VertexArray* in, std::span<float> out, bool w) const;

    void dump() const;

  private:
    // The inverse into out; false when the determinant is exactly 0.
    bool computeInverse(Matrix& out) const;

    // Never null.
    std::shared_ptr<Matrix> matrix;
};

}  // namespace m3g
