/*
 * Checks small numeric helpers: clamping, packing and unpacking of colours, overlap of rectangles,
 * a ray against a triangle, conversion to int and range checks. Most tests run a list of inputs
 * through a static function and compare with values worked out by hand. Some outputs are filled
 * beforehand with values that a result would not contain, which shows what a call wrote and what
 * it left alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/Errors.h"
#include "m3g/BoundsChecker.h"
#include "m3g/Util.h"

using m3g::BoundsChecker;
using m3g::Util;
using m3g::Vec4f;

TEST(UtilTest, Clamp) {
    // With one argument the range is 0 to 1; otherwise the limits follow the value.
    EXPECT_EQ(0, Util::clamp(-0.5f));
    EXPECT_EQ(1, Util::clamp(1.5f));
    EXPECT_EQ(0.25f, Util::clamp(0.25f));
    EXPECT_EQ(-2, Util::clamp(-7, -2, 5));
    EXPECT_EQ(5, Util::clamp(9, -2, 5));
    EXPECT_EQ(3, Util::clamp(3, -2, 5));
    EXPECT_EQ(2.5f, Util::clamp(3.0f, -2.0f, 2.5f));
}

TEST(UtilTest, IntColorPacking) {
    // Components come as red, green, blue, alpha, while the packed form has alpha on top. Three
    // components get full alpha, and a single one is alpha over white. Values are rounded: 0.5 *
    // 255 = 127.5 gives 128, or 0x80.
    const struct {
        std::vector<float> components;
        uint32_t argb;
    } cases[] = {
        {{1, 0, 0}, 0xFFFF0000u},
        {{0.5f}, 0x80FFFFFFu},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699u},
        // five or more: RGB only; out-of-range components clamp
        {{2, -1, 0.5f, 0, 0}, 0xFFFF0080u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.argb, static_cast<uint32_t>(Util::getIntColor(c.components)));
    }
    // Two components, like none at all, form no colour and are refused.
    EXPECT_THROW(Util::getIntColor(std::vector<float>{1, 1}), base::IndexOutOfBoundsException);
    EXPECT_THROW(Util::getIntColor(std::vector<float>{}), base::IndexOutOfBoundsException);
}

TEST(UtilTest, FloatColorUnpacking) {
    std::array<float, 4> out{};
    // The bytes are alpha 0x80, red 0xFF, green 0x40 and blue 0; the output puts alpha last. The
    // second argument is the value of a full byte, so 255 keeps the bytes and 1 maps 0x33 to 51 /
    // 255 = 0.2.
    const auto result = Util::getFloatColor(static_cast<int32_t>(0x80FF4000u), 255, out);
    EXPECT_EQ(out.data(), result.data());
    EXPECT_FLOAT_EQ(255, out[0]);
    EXPECT_FLOAT_EQ(64, out[1]);
    EXPECT_FLOAT_EQ(0, out[2]);
    EXPECT_FLOAT_EQ(128, out[3]);
    Util::getFloatColor(static_cast<int32_t>(0xFF000033u), 1, out);
    EXPECT_FLOAT_EQ(0.2f, out[2]);
    EXPECT_FLOAT_EQ(1, out[3]);

    // The entries that fit are written before the failure.
    std::array<float, 2> shortOut{};
    EXPECT_THROW(Util::getFloatColor(static_cast<int32_t>(0xFFFF8000u), 1, shortOut),
                 base::IndexOutOfBoundsException);
    EXPECT_FLOAT_EQ(1, shortOut[0]);
    EXPECT_NEAR(128 / 255.0f, shortOut[1], 1e-6);
}

TEST(UtilTest, IntersectRectangle) {
    // Both rectangles and the result are x, y, width, height. In the first case the spans 0 to 10
    // and 5 to 15 share 5 to 10, so x is 5 and the width 5. A gap along x is found first and
    // leaves the output untouched.
    const struct {
        std::array<int32_t, 8> rects;
        bool hit;
        std::array<int32_t, 4> out;
    } cases[] = {
        {{0, 0, 10, 10, 5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10, 2, 3, 4, 5}, true, {2, 3, 4, 5}},
        // touching edges meet with extent 0
        {{0, 0, 10, 10, 10, 0, 5, 5}, true, {10, 0, 0, 5}},
        {{0, 0, 10, 10, 11, 0, 5, 5}, false, {-1, -1, -1, -1}},
        // apart vertically: x and width are already written
        {{0, 0, 10, 10, 4, 20, 2, 2}, false, {4, -1, 2, -1}},
    };
    for (const auto& c : cases) {
        std::array<int32_t, 4> out = {-1, -1, -1, -1};
        const auto& r = c.rects;
        EXPECT_EQ(c.hit,
                  Util::intersectRectangle(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], out));
        EXPECT_EQ(c.out, out);
    }
}

TEST(UtilTest, IntersectTriangleIsTwoSided) {
    const Vec4f p0(0, 0, 0, 1);
    const Vec4f p1(1, 0, 0, 1);
    const Vec4f p2(0, 1, 0, 1);
    // A hit lies at origin + t * direction and also at p0 + u * (p1 - p0) + v * (p2 - p0). The
    // direction is not normalised: from z = -1 with a step of 2, t is 0.5. As t may be negative, a
    // caller that wants only hits ahead must test its sign. The point (0.6, 0.6) misses because u
    // + v exceeds 1.
    const struct {
        Vec4f origin, direction;
        bool hit;
        float t, u, v;
    } cases[] = {
        {Vec4f(0.25f, 0.5f, 2, 1), Vec4f(0, 0, -1, 0), true, 2, 0.25f, 0.5f},
        // from the back face
        {Vec4f(0.25f, 0.25f, -1, 1), Vec4f(0, 0, 2, 0), true, 0.5f, 0.25f, 0.25f},
        // behind the origin still counts
        {Vec4f(0.25f, 0.25f, -1, 1), Vec4f(0, 0, -1, 0), true, -1, 0.25f, 0.25f},
        // exactly at P0
        {Vec4f(0, 0, 1, 1), Vec4f(0, 0, -1, 0), true, 1, 0, 0},
        {Vec4f(0.6f, 0.6f, 1, 1), Vec4f(0, 0, -1, 0), false, 0, 0, 0},
        {Vec4f(-0.1f, 0.5f, 1, 1), Vec4f(0, 0, -1, 0), false, 0, 0, 0},
        // parallel to the plane
        {Vec4f(0.2f, 0.2f, 0, 1), Vec4f(1, 0, 0, 0), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Vec4f result(7, 7, 7, 9);
        EXPECT_EQ(c.hit, Util::intersectTriangle(c.origin, c.direction, p0, p1, p2, result));
        // Only x, y and z carry the result; w keeps its value, hit or miss.
        EXPECT_EQ(9, result.w);
        if (c.hit) {
            EXPECT_NEAR(c.t, result.x, 1e-6);
            EXPECT_NEAR(c.u, result.y, 1e-6);
            EXPECT_NEAR(c.v, result.z, 1e-6);
        }
    }
}

TEST(UtilTest, TruncationSaturates) {
    EXPECT_EQ(5, Util::toInt(5.9f));
    EXPECT_EQ(-5, Util::toInt(-5.9f));
    // The literal rounds to 2^31 as a float, one more than the largest int32_t. A plain C++ cast
    // of such a value, or of NaN, is undefined.
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), Util::toInt(2147483647.0f));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), Util::toInt(-1e20f));
    EXPECT_EQ(0, Util::toInt(std::nanf("")));
}

TEST(BoundsCheckerTest, RangesAndNaN) {
    const float nan = std::nanf("");
    EXPECT_NO_THROW(BoundsChecker::checkBounds(0, 0, 1));
    EXPECT_NO_THROW(BoundsChecker::checkBounds(1, 0, 1));
    EXPECT_THROW(BoundsChecker::checkBounds(-0.01f, 0, 1), base::IllegalArgumentException);
    EXPECT_THROW(BoundsChecker::checkBounds(1.01f, 0, 1), base::IllegalArgumentException);
    // Comparisons with NaN are false, so a check that only asks for too small or too large would
    // let it pass.
    EXPECT_THROW(BoundsChecker::checkBounds(nan, 0, 1), base::IllegalArgumentException);

    // The last two arguments are the limits, which are themselves allowed; three or four
    // components come before them.
    EXPECT_NO_THROW(BoundsChecker::checkColorBounds(0, 128, 255, 0, 255));
    EXPECT_THROW(BoundsChecker::checkColorBounds(0, 256, 255, 0, 255),
                 base::IllegalArgumentException);
    EXPECT_THROW(BoundsChecker::checkColorBounds(0, 0, nan, 0, 255),
                 base::IllegalArgumentException);
    EXPECT_NO_THROW(BoundsChecker::checkColorBounds(1, 1, 1, 1, 0, 1));
    EXPECT_THROW(BoundsChecker::checkColorBounds(1, 1, 1, 2, 0, 1), base::IllegalArgumentException);
}
