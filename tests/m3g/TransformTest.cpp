/*
 * Checks a 4x4 transform against matrices worked out by hand. Values go in and out as sixteen
 * floats in row order, while the array behind getMatrix is column-major, so a mistake in either
 * layout shows up as a swapped entry. Most cases build a transform with fromRows or the post calls
 * and compare it through expectRows. Where a call is refused, the matrix is usually read again to
 * prove that the old values survive. The cases share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/Errors.h"
#include "m3g/Transform.h"
#include "m3g/VertexArray.h"

using m3g::Transform;
using m3g::Vec4f;
using m3g::VertexArray;

namespace {

using Rows = std::array<float, 16>;

// Reads the same in row and column order, so a match with it says nothing about the layout.
constexpr Rows IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Rows rowsOf(const Transform& t) {
    Rows m{};
    t.get(m);
    return m;
}

Transform fromRows(const Rows& rows) {
    Transform t;
    t.set(rows);
    return t;
}

// A tolerance of 0 asks for equal values and suits matrices of small integers. The default leaves
// room for rounding where sines, cosines or divisions are involved.
void expectRows(const Rows& expected, const Transform& t, float tolerance = 1e-5f) {
    const Rows actual = rowsOf(t);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "row " << i / 4 << " column " << i % 4;
    }
}

}  // namespace

TEST(TransformTest, RowMajorInterfaceOverColumnMajorStorage) {
    Transform t;
    expectRows(IDENTITY, t, 0);

    // Sixteen different values, so that any two swapped entries are noticed.
    const Rows rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    t.set(rows);
    EXPECT_EQ(rows, rowsOf(t));
    const auto& m = *t.getMatrix();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // For r = 0 and c = 3 the row-order entry 3, which holds 4, must be stored at index
            // 12.
            EXPECT_EQ(rows[4 * r + c], m[4 * c + r]);
        }
    }

    Transform moved;
    moved.postTranslate(1, 2, 3);
    // A translation fills storage indices 12 to 14, which are the last column, and so appears at
    // 3, 7 and 11 in row order.
    EXPECT_EQ(1, (*moved.getMatrix())[12]);
    EXPECT_EQ(2, (*moved.getMatrix())[13]);
    EXPECT_EQ(3, (*moved.getMatrix())[14]);
    const Rows moveRows = rowsOf(moved);
    EXPECT_EQ(1, moveRows[3]);
    EXPECT_EQ(2, moveRows[7]);
    EXPECT_EQ(3, moveRows[11]);
}

TEST(TransformTest, ShortArraysAreRefusedAndLeaveTheMatrix) {
    Transform t;
    t.postTranslate(4, 5, 6);
    const Rows before = rowsOf(t);
    // One float too few. The 9 occurs nowhere in the translated matrix, so a partial copy in
    // either direction would be seen.
    std::vector<float> shortArray(15, 9.0f);
    EXPECT_THROW(t.set(shortArray), base::IllegalArgumentException);
    EXPECT_EQ(before, rowsOf(t));
    EXPECT_THROW(t.get(shortArray), base::IllegalArgumentException);
    EXPECT_EQ(std::vector<float>(15, 9.0f), shortArray);
    // The cast selects the overload that takes a Transform pointer.
    EXPECT_THROW(t.set(static_cast<const Transform*>(nullptr)), base::NullPointerException);
    EXPECT_EQ(before, rowsOf(t));
}

TEST(TransformTest, CompositionOrder) {
    // T(1, 2, 3) * R(90 about z) * S(2, 3, 4), worked by hand.
    Transform t;
    t.postTranslate(1, 2, 3);
    t.postRotate(90, 0, 0, 1);
    t.postScale(2, 3, 4);
    // The step added last acts first on a point: (1, 0, 0) is scaled to (2, 0, 0), turned to (0,
    // 2, 0) and moved to (1, 4, 3), which is the first column plus the last.
    expectRows({0, -3, 0, 1, 2, 0, 0, 2, 0, 0, 4, 3, 0, 0, 0, 1}, t);

    // The twins do the same.
    Transform twin;
    twin.translate(1, 2, 3);
    twin.rotate(90, 0, 0, 1);
    twin.scale(2, 3, 4);
    expectRows(rowsOf(t), twin);

    // Translation before the scale is scaled; after it, it is not.
    Transform post = fromRows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    // The copy must be independent. With a shared matrix both moves would add up to 3 in the entry
    // checked below.
    Transform pre = post;
    post.postTranslate(1, 0, 0);
    pre.preTranslate(1, 0, 0);
    EXPECT_EQ(2, rowsOf(post)[3]);
    EXPECT_EQ(1, rowsOf(pre)[3]);
}

TEST(TransformTest, LeftAndRightMultiplication) {
    const Transform a = fromRows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const Transform b = fromRows({1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // In a * b the top left entry is 1 * 1 + 2 * 3 = 7. In b * a the 7 moves to row 1, column 1,
    // as 3 * 2 + 1 * 1. The two products differ, so a swapped order cannot pass.
    const Rows ab = {7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Rows ba = {1, 2, 0, 0, 3, 7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Transform t = a;
    t.postMultiply(b);
    expectRows(ab, t, 0);
    t = a;
    t.mulRight(b);
    expectRows(ab, t, 0);
    t = a;
    t.mulLeft(b);
    expectRows(ba, t, 0);

    // The product may land in one of its operands.
    Transform::Matrix m = *a.getMatrix();
    // The destination comes first, then the left and right factors. Here it is also the left
    // factor; in the second call it is the right one.
    Transform::mul(m, m, *b.getMatrix());
    EXPECT_EQ(*fromRows(ab).getMatrix(), m);
    m = *b.getMatrix();
    Transform::mul(m, *a.getMatrix(), m);
    EXPECT_EQ(*fromRows(ab).getMatrix(), m);
}

TEST(TransformTest, Rotations) {
    Transform t;
    t.postRotate(90, 0, 0, 1);
    // A positive quarter turn about z takes the x axis to the y axis.
    Vec4f v(1, 0, 0, 1);
    t.transform(v);
    EXPECT_NEAR(0, v.x, 1e-6);
    EXPECT_NEAR(1, v.y, 1e-6);
    EXPECT_NEAR(0, v.z, 1e-6);
    EXPECT_EQ(1, v.w);

    // The axis is normalised, and so is the quaternion.
    Transform longAxis;
    longAxis.postRotate(90, 0, 0, 5);
    expectRows(rowsOf(t), longAxis);
    Transform quat;
    // Normalised, this is (0, 0, 0.7071, 0.7071), the sine and cosine of 45 degrees, which is half
    // of the 90 degree turn.
    quat.postRotateQuat(0, 0, 2, 2);
    expectRows(rowsOf(t), quat);

    // R(q) * M against M * R(q).
    Transform pre;
    pre.postTranslate(1, 0, 0);
    // The rotation is applied after the move and so turns the offset (1, 0, 0) into (0, 1, 0).
    // With M * R(q) the 1 would stay in row 0 of the last column.
    pre.preRotateQuat(0, 0, 1, 1);
    expectRows({0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}, pre);

    Transform same;
    // A zero axis has no direction, but with an angle of 0 none is needed and the matrix stays as
    // it was.
    same.postRotate(0, 0, 0, 0);
    expectRows(IDENTITY, same, 0);

    Transform refused;
    refused.postTranslate(1, 2, 3);
    const Rows before = rowsOf(refused);
    EXPECT_THROW(refused.postRotate(30, 0, 0, 0), base::IllegalArgumentException);
    EXPECT_THROW(refused.postRotateQuat(0, 0, 0, 0), base::IllegalArgumentException);
    EXPECT_EQ(before, rowsOf(refused));
    // Unlike postRotate, rotate does not throw for a zero axis with a real angle. Only the absence
    // of an exception is checked, not the resulting matrix.
    EXPECT_NO_THROW(refused.rotate(30, 0, 0, 0));
}

TEST(TransformTest, ElementaryMatrices) {
    const auto s = Transform::scalingMatrix(2, 3, 4);
    const Transform::Matrix scaling = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    EXPECT_EQ(scaling, s);
    const auto t = Transform::translationMatrix(5, 6, 7);
    const Transform::Matrix translation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    EXPECT_EQ(translation, t);
    // 180 degrees about x, column-major.
    const auto r = Transform::rotationMatrix(m3g::Quat4f(2, 0, 0, 0));
    const Transform::Matrix rotation = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    EXPECT_EQ(rotation, r);
}

TEST(TransformTest, InversionAgainstHandComputedInverses) {
    struct Case {
        Rows matrix;
        Rows inverse;
    };
    // Both matrices of a case are in row order. In the first, x' = 2x + 1 turns into x = 0.5x' -
    // 0.5. In the second, the upper block has determinant 1 * 4 - 2 * 3 = -2, which gives -2, 1,
    // 1.5 and -0.5. The permutation starts with a 0 on the diagonal, so an elimination that never
    // swaps rows would divide by zero.
    const Case cases[] = {
        // scale and translation
        {{2, 0, 0, 1, 0, 4, 0, 2, 0, 0, 8, 3, 0, 0, 0, 1},
         {0.5f, 0, 0, -0.5f, 0, 0.25f, 0, -0.5f, 0, 0, 0.125f, -0.375f, 0, 0, 0, 1}},
        // a shear block and a w scale
        {{1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2},
         {-2, 1, 0, 0, 1.5f, -0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f}},
        // projective bottom row
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1}},
        // dense, with an integer inverse: every cofactor counts
        {{1, 1, 2, 1, 2, 3, 5, 4, 1, 4, 6, 8, 2, 3, 6, 6},
         {-12, 6, -3, 2, -2, 2, 0, -1, 10, -5, 2, -1, -5, 2, -1, 1}},
        // a permutation
        {{0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1},
         {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Transform t = fromRows(c.matrix);
        Transform out;
        // Must come before invert, which overwrites t. The exact comparison with c.matrix proves
        // that getInverse only reads its source.
        t.getInverse(out);
        expectRows(c.inverse, out);
        expectRows(c.matrix, t, 0);
        t.invert();
        expectRows(c.inverse, t);
    }

    // A rigid motion times its inverse is the identity.
    Transform m;
    m.postTranslate(3, -2, 7);
    m.postRotate(33, 1, 2, 3);
    // The scale gives the matrix a determinant of 2, so an inverse that merely transposed the
    // rotation block would fail here.
    m.postScale(2, 2, 0.5f);
    Transform inverse = m;
    inverse.invert();
    m.postMultiply(inverse);
    expectRows(IDENTITY, m);
}

TEST(TransformTest, SingularMatricesFailWithoutChange) {
    // One matrix is all zeros; in the other the second row is twice the first, so 1 * 4 - 2 * 2 =
    // 0.
    const Rows singular[] = {
        {},
        {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    };
    for (const Rows& rows : singular) {
        Transform t = fromRows(rows);
        EXPECT_THROW(t.invert(), base::ArithmeticException);
        EXPECT_EQ(rows, rowsOf(t));
        Transform out;
        // The target starts away from the identity, so that a reset of it would be noticed as well
        // as a partial result.
        out.postTranslate(1, 1, 1);
        const Rows outBefore = rowsOf(out);
        // The same singular matrix is reported as another exception type here than by invert, and
        // callers that catch one of them depend on this.
        EXPECT_THROW(t.getInverse(out), base::IllegalStateException);
        EXPECT_EQ(outBefore, rowsOf(out));
    }
}

TEST(TransformTest, Transpose) {
    Transform t = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const auto before = t.getMatrix();
    // Copies the floats themselves, because the handle in before may see later changes.
    const Transform::Matrix values = *before;
    t.transpose();
    EXPECT_EQ((Rows{1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), rowsOf(t));
    // An array read before keeps its values and no longer follows the transform...
    EXPECT_EQ(values, *before);
    t.postTranslate(1, 0, 0);
    EXPECT_EQ(values, *before);
    // ...while one read after does.
    const auto after = t.getMatrix();
    t.postTranslate(1, 0, 0);
    // The move adds the first column to the last, so the top right entry goes from 14 to 15. The
    // handle sees this because postTranslate writes into the current array, while transpose
    // switches to another. Code that holds a handle must fetch it again after a transpose.
    EXPECT_EQ(*t.getMatrix(), *after);
}

TEST(TransformTest, WUnity) {
    // The answer is true for a bottom row of 0 0 0 1. An entry as small as 0.001 in that row is
    // enough to make it false.
    const struct {
        Rows rows;
        bool wUnity;
    } cases[] = {
        {IDENTITY, true},
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0}, false},
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2}, false},
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.001f, 0, 0, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.wUnity, fromRows(c.rows).isWUnity());
    }
    // Translations, rotations and scales each have the bottom row 0 0 0 1, and their product keeps
    // it.
    Transform product;
    product.postTranslate(1, 2, 3);
    product.postRotate(90, 1, 0, 0);
    product.postScale(2, 3, 4);
    product.postRotateQuat(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(product.isWUnity());
}

TEST(TransformTest, TransformsGroupsOfFour) {
    Transform t;
    t.postTranslate(10, 20, 30);
    t.postScale(2, 2, 2);
    // The fourth value decides whether the translation counts: x becomes 1 * 2 + 10 = 12 with w =
    // 1, but 2 with w = 0.
    std::vector<float> v = {1, 2, 3, 1, 1, 2, 3, 0};
    t.transform(v);
    EXPECT_EQ((std::vector<float>{12, 24, 36, 1, 2, 4, 6, 0}), v);

    std::vector<float> odd = {1, 2, 3, 1, 5};
    // Five floats are not whole groups of four. The length is refused before the first, complete
    // group is changed.
    EXPECT_THROW(t.transform(odd), base::IllegalArgumentException);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 1, 5}), odd);
}

TEST(TransformTest, TransformsVertexArrays) {
    Transform t;
    t.postTranslate(10, 20, 30);
    t.postScale(2, 3, 4);
    struct Case {
        const char* name;
        int32_t components;
        int32_t size;
        bool w;
        std::vector<float> expected;
    };
    // Vertices (1, -2[, 3]) and (-128, 127[, 0]); no scale or bias of a buffer applies.
    const Case cases[] = {
        {"2D points", 2, 1, true, {12, 14, 30, 1, -246, 401, 30, 1}},
        {"2D directions", 2, 2, false, {2, -6, 0, 0, -256, 381, 0, 0}},
        {"3D points", 3, 2, true, {12, 14, 42, 1, -246, 401, 30, 1}},
        {"3D directions", 3, 1, false, {2, -6, 12, 0, -256, 381, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexArray a(2, c.components, c.size);
        const std::vector<int16_t> values = c.components == 2
                                                ? std::vector<int16_t>{1, -2, -128, 127}
                                                : std::vector<int16_t>{1, -2, 3, -128, 127, 0};
        // The element type of the source must fit the component size: bytes for 1, 16-bit values
        // for 2.
        if (c.size == 1) {
            a.set(0, 2, std::vector<int8_t>(values.begin(), values.end()));
        } else {
            a.set(0, 2, values);
        }
        // Entries past 4n are left alone.
        std::vector<float> out(9, -1);
        t.transform(&a, out, c.w);
        std::vector<float> expected = c.expected;
        expected.push_back(-1);
        EXPECT_EQ(expected, out);
    }

    std::vector<float> out(8, -1);
    EXPECT_THROW(t.transform(nullptr, out, true), base::NullPointerException);
    const VertexArray four(2, 4, 2);
    EXPECT_THROW(t.transform(&four, out, true), base::IllegalArgumentException);
    const VertexArray three(2, 3, 2);
    // Seven floats cannot hold two vertices of four, and nothing may be written for the first one
    // either.
    std::vector<float> shortOut(7, -1);
    EXPECT_THROW(t.transform(&three, shortOut, true), base::IllegalArgumentException);
    EXPECT_EQ(std::vector<float>(7, -1), shortOut);
    EXPECT_EQ(std::vector<float>(8, -1), out);
}

TEST(TransformTest, DumpPrintsRows) {
    Transform t;
    t.postTranslate(1, 0.5f, -2);
    // Capturing has to start before dump prints. Each number is followed by a space, the last one
    // in a row included.
    testing::internal::CaptureStdout();
    t.dump();
    EXPECT_EQ(
        "1.0 0.0 0.0 1.0 \n"
        "0.0 1.0 0.0 0.5 \n"
        "0.0 0.0 1.0 -2.0 \n"
        "0.0 0.0 0.0 1.0 \n",
        testing::internal::GetCapturedStdout());
}
