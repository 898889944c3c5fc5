/*
 * Implements 4x4 matrix arithmetic on a column-major array held by shared pointer. Scaling,
 * translation and rotation build a small matrix and combine it with the current one through mul,
 * on the right for the post methods and on the left for the pre methods. Results are written into
 * the existing array, so holders of getMatrix see them; transpose alone switches to another array.
 * Inversion works in a temporary and is stored only on success, and the transform methods multiply
 * column vectors by the matrix.
 */
#include "m3g/Transform.h"

#include <cmath>
#include <string>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "m3g/Defs.h"
#include "m3g/Util.h"
#include "m3g/VertexArray.h"

namespace m3g {

namespace {

// Reads the same row-major or column-major, and serves as the starting value for the matrix
// builders below.
constexpr Transform::Matrix IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// Each transform starts with an array of its own, so changing one never affects another or
// IDENTITY.
Transform::Transform() : matrix(std::make_shared<Matrix>(IDENTITY)) {}

Transform::Transform(const Transform& t) : matrix(std::make_shared<Matrix>(*t.matrix)) {}

Transform& Transform::operator=(const Transform& t) {
    // Writes through the existing pointer, so arrays handed out by getMatrix stay connected to
    // this transform.
    if (&t != this) *matrix = *t.matrix;
    return *this;
}

void Transform::setIdentity() {
    *matrix = IDENTITY;
}

void Transform::set(const Transform* t) {
    if (t == nullptr) {
        throw base::NullPointerException("transform is null");
    }
    *matrix = *t->matrix;
}

void Transform::set(std::span<const float> m) {
    if (m.size() < 16) {
        throw base::IllegalArgumentException("matrix needs 16 entries");
    }
    // Swaps row-major input into column-major storage: m[3], row 0 and column 3, lands at index 4
    // * 3 + 0 = 12, the x translation.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            (*matrix)[4 * c + r] = m[4 * r + c];
        }
    }
}

void Transform::get(std::span<float> m) const {
    if (m.size() < 16) {
        throw base::IllegalArgumentException("matrix needs 16 entries");
    }
    // The reverse of set: storage index 12 comes back as m[3]. Entries of m past the sixteenth are
    // left alone.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[4 * r + c] = (*matrix)[4 * c + r];
        }
    }
}

std::shared_ptr<Transform::Matrix> Transform::getMatrix() {
    return matrix;
}

std::shared_ptr<const Transform::Matrix> Transform::getMatrix() const {
    return matrix;
}

// The new factor acts on vectors before the old matrix. After a scale by 2, postTranslate(1, 0, 0)
// moves the point (1, 0, 0) to x = (1 + 1) * 2 = 4.
void Transform::postMultiply(const Transform& t) {
    mul(*matrix, *matrix, (*t.matrix));
}

void Transform::mulRight(const Transform& t) {
    postMultiply(t);
}

// Here t acts after the old matrix, the opposite order of postMultiply.
void Transform::mulLeft(const Transform& t) {
    mul(*matrix, (*t.matrix), *matrix);
}

void Transform::mul(Matrix& result, const Matrix& a, const Matrix& b) {
    // The product is collected separately because result is often a or b; writing directly would
    // overwrite entries that later sums still read.
    Matrix product;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Row r of a times column c of b, with k running along both.
                sum += a[4 * k + r] * b[4 * c + k];
            }
            product[4 * c + r] = sum;
        }
    }
    result = product;
}

void Transform::postScale(float sx, float sy, float sz) {
    mul(*matrix, *matrix, scalingMatrix(sx, sy, sz));
}

void Transform::scale(float sx, float sy, float sz) {
    postScale(sx, sy, sz);
}

void Transform::postTranslate(float tx, float ty, float tz) {
    mul(*matrix, *matrix, translationMatrix(tx, ty, tz));
}

void Transform::translate(float tx, float ty, float tz) {
    postTranslate(tx, ty, tz);
}

// The shift is applied last and is not scaled or turned by the old matrix: after a scale by 2,
// preTranslate(1, 0, 0) takes x = 1 to 1 * 2 + 1 = 3.
void Transform::preTranslate(float tx, float ty, float tz) {
    mul(*matrix, translationMatrix(tx, ty, tz), *matrix);
}

void Transform::postRotate(float angle, float ax, float ay, float az) {
    if (ax == 0 && ay == 0 && az == 0 && angle != 0) {
        throw base::IllegalArgumentException("rotation axis is zero");
    }
    rotate(angle, ax, ay, az);
}

void Transform::postRotateQuat(float qx, float qy, float qz, float qw) {
    // A quaternion of length zero cannot be normalised; rotationMatrix would divide by that
    // length.
    if (qx == 0 && qy == 0 && qz == 0 && qw == 0) {
        throw base::IllegalArgumentException("quaternion is zero");
    }
    rotateQuat(qx, qy, qz, qw);
}

void Transform::preRotateQuat(float qx, float qy, float qz, float qw) {
    mul(*matrix, rotationMatrix(Quat4f(qx, qy, qz, qw)), *matrix);
}

void Transform::rotate(float angle, float ax, float ay, float az) {
    Quat4f q;
    // The quaternion goes straight to rotateQuat, so angle-axis and quaternion rotations share one
    // matrix formula.
    q.setAngleAxis(angle, ax, ay, az);
    rotateQuat(q.x, q.y, q.z, q.w);
}

void Transform::rotateQuat(float qx, float qy, float qz, float qw) {
    mul(*matrix, *matrix, rotationMatrix(Quat4f(qx, qy, qz, qw)));
}

// Accepts any nonzero length, since q is normalised first; all zeros would give NaN entries. For
// (0, 0, 1, 1), z and w become about 0.707, so m[0] = 0, m[1] = 1 and m[4] = -1: a quarter turn
// about z that takes the x axis to the y axis.
Transform::Matrix Transform::rotationMatrix(const Quat4f& q) {
    const float inv = 1.0f / std::sqrt(q.dot(q));
    const float x = q.x * inv;
    const float y = q.y * inv;
    const float z = q.z * inv;
    const float w = q.w * inv;
    Matrix m = IDENTITY;
    // Column-major: m[4c + r].
    m[0] = 1 - 2 * (y * y + z * z);
    m[4] = 2 * (x * y - w * z);
    m[8] = 2 * (x * z + w * y);
    m[1] = 2 * (x * y + w * z);
    m[5] = 1 - 2 * (x * x + z * z);
    m[9] = 2 * (y * z - w * x);
    m[2] = 2 * (x * z - w * y);
    m[6] = 2 * (y * z + w * x);
    m[10] = 1 - 2 * (x * x + y * y);
    return m;
}

Transform::Matrix Transform::scalingMatrix(float sx, float sy, float sz) {
    Matrix m = IDENTITY;
    // Indices 0, 5 and 10 are the diagonal; the last diagonal entry stays 1, so w is not scaled.
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
    return m;
}

Transform::Matrix Transform::translationMatrix(float tx, float ty, float tz) {
    Matrix m = IDENTITY;
    // Indices 12 to 14 are the top of the last column, which is multiplied by w: points with w = 1
    // move, directions with w = 0 do not.
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
    return m;
}

// Builds the adjugate, the transposed matrix of cofactors, and divides it by the determinant. A
// uniform scale by 2 has adj[0] = 2 * 2 * 1 = 4 and determinant 8, giving 0.5. On failure, out is
// left untouched.
bool Transform::computeInverse(Matrix& out) const {
    const Matrix& m = *matrix;
    Matrix adj;
    adj[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    adj[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    adj[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    adj[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    adj[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    adj[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    adj[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    adj[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    adj[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    adj[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    adj[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    adj[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    adj[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    adj[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    adj[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    adj[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    // The determinant is the first column of the matrix times the first row of the adjugate, which
    // reuses cofactors already computed.
    const float det = m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
    if (det == 0.0f) {
        return false;
    }
    const float inv = 1.0f / det;
    for (int i = 0; i < 16; ++i) {
        out[i] = adj[i] * inv;
    }
    return true;
}

void Transform::invert() {
    // Inverting into a local keeps the matrix intact when the exception is thrown.
    Matrix inverse;
    if (!computeInverse(inverse)) {
        throw base::ArithmeticException("matrix is singular");
    }
    *matrix = inverse;
}

void Transform::getInverse(Transform& out) const {
    // The result is complete before out is written, so out may be this same transform.
    Matrix inverse;
    if (!computeInverse(inverse)) {
        throw base::IllegalStateException("matrix is singular");
    }
    (*out.matrix) = inverse;
}

void Transform::transpose() {
    // A new array, so one handed out earlier keeps the values it had.
    auto transposed = std::make_shared<Matrix>();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            (*transposed)[4 * c + r] = (*matrix)[4 * r + c];
        }
    }
    matrix = std::move(transposed);
}

bool Transform::isWUnity() const {
    // Indices 3, 7, 11 and 15 form the bottom row. If it holds, a vector keeps its w. The
    // comparison is exact, so a value that rounding moved slightly off 0 or 1 fails it.
    return (*matrix)[3] == 0 && (*matrix)[7] == 0 && (*matrix)[11] == 0 && (*matrix)[15] == 1;
}

void Transform::transform(Vec4f& v) const {
    const Matrix& m = *matrix;
    // The input is copied because each row needs all four original values while v is being
    // overwritten.
    const Vec4f in = v;
    v.x = m[0] * in.x + m[4] * in.y + m[8] * in.z + m[12] * in.w;
    v.y = m[1] * in.x + m[5] * in.y + m[9] * in.z + m[13] * in.w;
    v.z = m[2] * in.x + m[6] * in.y + m[10] * in.z + m[14] * in.w;
    v.w = m[3] * in.x + m[7] * in.y + m[11] * in.z + m[15] * in.w;
}

void Transform::transform(std::span<float> v) const {
    // Checked before any group is changed, so a refused array keeps its values. An empty span
    // passes and does nothing.
    if (v.size() % 4 != 0) {
        throw base::IllegalArgumentException("vector array length " + std::to_string(v.size()) +
                                             " is not a multiple of 4");
    }
    for (size_t i = 0; i < v.size(); i += 4) {
        Vec4f p(v[i], v[i + 1], v[i + 2], v[i + 3]);
        transform(p);
        v[i] = p.x;
        v[i + 1] = p.y;
        v[i + 2] = p.z;
        v[i + 3] = p.w;
    }
}

void Transform::transform(const VertexArray* in, std::span<float> out, bool w) const {
    if (in == nullptr) {
        throw base::NullPointerException("vertex array is null");
    }
    const int32_t n = in->getNumEntries();
    // The size is widened before multiplying, and all checks precede the first write. A longer out
    // is accepted, with its tail left as it was.
    if (out.size() < static_cast<size_t>(n) * 4) {
        throw base::IllegalArgumentException("output holds " + std::to_string(out.size()) + " of " +
                                             std::to_string(n * 4) + " values");
    }
    if (in->getNumComponents() == 4) {
        throw base::IllegalArgumentException("four-component vertices cannot be transformed");
    }
    for (int32_t i = 0; i < n; ++i) {
        Vec4f p;
        in->getValue(i, p);
        // Set after getValue so that the flag alone decides w: 1 treats the vertex as a point that
        // translation moves, 0 as a direction that it does not.
        p.w = w ? 1.0f : 0.0f;
        transform(p);
        const auto at = static_cast<size_t>(i) * 4;
        out[at] = p.x;
        out[at + 1] = p.y;
        out[at + 2] = p.z;
        out[at + 3] = p.w;
    }
}

void Transform::dump() const {
    // Prints one matrix row per line, in the order that set takes its values, not in storage
    // order.
    for (int r = 0; r < 4; ++r) {
        std::string line;
        for (int c = 0; c < 4; ++c) {
            line += Util::formatFloat((*matrix)[4 * c + r]) + " ";
        }
        base::ConsoleOutput::out().writeLine(line);
    }
}

}  // namespace m3g
