/*
 * Checks vector and quaternion arithmetic against values worked out by hand. Components run x, y,
 * z, w with w the scalar part; angles are given in degrees, while log and exp work with half
 * angles in radians. Operations write their result into the receiver, so a test makes an object,
 * calls it and compares it component by component. Some cases pass the receiver as its own
 * operand, and others check that refused input leaves the old value in place.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/Errors.h"
#include "m3g/Defs.h"
#include "m3g/Quat4f.h"
#include "m3g/Vec4f.h"

using m3g::Defs;
using m3g::Quat4f;
using m3g::Vec4f;

namespace {

// Both the sine and the cosine of 45 degrees, hence the two non-zero components of a 90 degree
// turn about an axis.
const float S45 = std::sqrt(0.5f);

// Compares components, so q and -q count as different even though they turn a vector the same way.
// A tolerance of 0 demands exact results.
void expectQuat(const Quat4f& expected, const Quat4f& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

Quat4f angleAxis(float angle, float ax, float ay, float az) {
    Quat4f q;
    q.setAngleAxis(angle, ax, ay, az);
    return q;
}

}  // namespace

TEST(Vec4fTest, Operations) {
    Vec4f v(3, 4, 12, 100);
    // The length leaves w out: 9 + 16 + 144 = 169, whose root is 13. The dot product on the next
    // line does include w.
    EXPECT_FLOAT_EQ(13, v.length());
    EXPECT_FLOAT_EQ(3 + 8 + 36 + 400, v.dot(Vec4f(1, 2, 3, 4)));

    Vec4f c;
    // The operands' w of 7 must not leak into the result, whose w is 0.
    c.cross(Vec4f(1, 0, 0, 7), Vec4f(0, 1, 0, 7));
    EXPECT_EQ(0, c.x);
    EXPECT_EQ(0, c.y);
    EXPECT_EQ(1, c.z);
    EXPECT_EQ(0, c.w);
    // The receiver may be an operand.
    Vec4f a(0, 1, 0, 0);
    // y = a.z * b.x - a.x * b.z needs the old a.x of 0. If the new x of 1 were stored first, y
    // would come out as -1.
    a.cross(a, Vec4f(0, 0, 1, 0));
    EXPECT_EQ(1, a.x);
    EXPECT_EQ(0, a.y);

    Vec4f d;
    d.sub(Vec4f(5, 5, 5, 5), Vec4f(1, 2, 3, 4));
    EXPECT_EQ(4, d.x);
    EXPECT_EQ(1, d.w);

    // Normalised by the four-component length.
    Vec4f n(0, 3, 0, 4);
    EXPECT_TRUE(n.normalize());
    EXPECT_FLOAT_EQ(0.6f, n.y);
    EXPECT_FLOAT_EQ(0.8f, n.w);
    // Its length is about 0.0017, too short to normalise: the call reports false and leaves the
    // components alone.
    Vec4f tiny(0.001f, 0.001f, 0, 0.001f);
    EXPECT_FALSE(tiny.normalize());
    EXPECT_EQ(0.001f, tiny.x);
}

TEST(Quat4fTest, HamiltonProduct) {
    Quat4f ij(1, 0, 0, 0);
    // The receiver is the left operand: i * j gives k, while j * i below gives -k.
    ij.mul(Quat4f(0, 1, 0, 0));
    expectQuat(Quat4f(0, 0, 1, 0), ij, 0);
    Quat4f ji(0, 1, 0, 0);
    ji.mul(Quat4f(1, 0, 0, 0));
    expectQuat(Quat4f(0, 0, -1, 0), ji, 0);

    // Composing two 45 degree turns about z gives 90 degrees.
    Quat4f q = angleAxis(45, 0, 0, 1);
    q.mul(angleAxis(45, 0, 0, 1));
    expectQuat(angleAxis(90, 0, 0, 1), q);

    Quat4f conj;
    conj.conjugate(Quat4f(1, 2, 3, 4));
    expectQuat(Quat4f(-1, -2, -3, 4), conj, 0);
}

TEST(Quat4fTest, SetFromArrayNeedsFourEntries) {
    const std::vector<float> four = {1, 2, 3, 4};
    Quat4f q(four);
    expectQuat(Quat4f(1, 2, 3, 4), q, 0);
    for (const std::vector<float>& bad :
         {std::vector<float>{1, 2, 3}, std::vector<float>{1, 2, 3, 4, 5}}) {
        try {
            q.set(bad);
            FAIL() << "accepted " << bad.size() << " components";
        } catch (const base::RuntimeException& e) {
            EXPECT_EQ("Invalid number of components for quaternion", e.getMessage());
        }
        // A refused array, too short or too long, leaves the earlier value untouched.
        expectQuat(Quat4f(1, 2, 3, 4), q, 0);
    }
}

TEST(Quat4fTest, AngleAxisRoundTrips) {
    // The axes need not have unit length. At 300 degrees the half angle is 150 and w is negative,
    // so the angle must come back as 300 and not be folded to 60.
    const struct {
        float angle, ax, ay, az;
    } cases[] = {
        {90, 0, 0, 1},  {45, 1, 1, 0},  {120, 1, 2, 3},
        {180, 0, 1, 0}, {10, 0, 0, -7}, {300, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const Quat4f q = angleAxis(c.angle, c.ax, c.ay, c.az);
        EXPECT_NEAR(1, q.dot(q), 1e-5);
        std::array<float, 4> out{};
        q.getAngleAxis(out);
        const float len = std::sqrt(c.ax * c.ax + c.ay * c.ay + c.az * c.az);
        EXPECT_NEAR(c.angle, out[0], 1e-3) << c.angle;
        EXPECT_NEAR(c.ax / len, out[1], 1e-5);
        EXPECT_NEAR(c.ay / len, out[2], 1e-5);
        EXPECT_NEAR(c.az / len, out[3], 1e-5);
    }

    Quat4f identity;
    identity.setIdentity();
    // Filled with nines to prove that all four entries are written. An identity has no axis of its
    // own, so z is reported with angle 0.
    std::array<float, 4> out{9, 9, 9, 9};
    identity.getAngleAxis(out);
    EXPECT_EQ((std::array<float, 4>{0, 0, 0, 1}), out);

    // A near-zero axis is used as given.
    expectQuat(Quat4f(0, 0, 0, std::cos(30 * Defs::DEG2RAD)), angleAxis(60, 0, 0, 0));
    std::array<float, 3> shortOut{};
    EXPECT_THROW(identity.getAngleAxis(shortOut), base::IndexOutOfBoundsException);
}

TEST(Quat4fTest, NormalizeExpLog) {
    Quat4f q(0, 0, 3, 4);
    q.normalize();
    expectQuat(Quat4f(0, 0, 0.6f, 0.8f), q);
    // Its length is about 0.0022, below what normalize will divide by, so it becomes the identity
    // instead.
    Quat4f small(0.001f, 0, 0, 0.002f);
    small.normalize();
    expectQuat(Quat4f(0, 0, 0, 1), small, 0);

    // log of a turn by a about n is (n * a / 2, 0); exp undoes it.
    const Quat4f turn = angleAxis(100, 0, 1, 0);
    Quat4f l;
    l.log(turn);
    expectQuat(Quat4f(0, 50 * Defs::DEG2RAD, 0, 0), l);
    Quat4f e;
    e.exp(l);
    expectQuat(turn, e);

    Quat4f zero;
    zero.log(Quat4f(0, 0, 0, 1));
    expectQuat(Quat4f(0, 0, 0, 0), zero, 0);
    Quat4f one;
    // exp ignores the input's w of 5; a zero vector part means no turn.
    one.exp(Quat4f(0, 0, 0, 5));
    expectQuat(Quat4f(0, 0, 0, 1), one, 0);

    // logDiff(a, b) is the log of the turn from a to b.
    Quat4f d;
    // The turn from 30 to 90 degrees is 60, and the log holds half of it, 30 degrees in radians.
    d.logDiff(angleAxis(30, 1, 0, 0), angleAxis(90, 1, 0, 0));
    expectQuat(Quat4f(30 * Defs::DEG2RAD, 0, 0, 0), d);

    // The dot product with the reference is -1, so all components are negated. The near case below
    // has dot product 1 and stays as it is.
    Quat4f far(0, 0, 0, -1);
    far.pickClosest(Quat4f(0, 0, 0, 1));
    expectQuat(Quat4f(0, 0, 0, 1), far, 0);
    Quat4f near(0, 0, 0, 1);
    near.pickClosest(Quat4f(0, 0, 0, 1));
    expectQuat(Quat4f(0, 0, 0, 1), near, 0);
}

TEST(Quat4fTest, Slerp) {
    const Quat4f q0(0, 0, 0, 1);
    const Quat4f q1 = angleAxis(90, 0, 0, 1);
    const struct {
        float t;
        Quat4f expected;
    } cases[] = {
        {0, q0},
        {1, q1},
        {0.5f, angleAxis(45, 0, 0, 1)},
        {0.25f, angleAxis(22.5f, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        Quat4f r;
        r.slerp(c.t, q0, q1);
        expectQuat(c.expected, r);
    }

    // No sign flip: the long way round stays the long way round.
    Quat4f longWay;
    // The end point is the negated 90 degree turn, 135 degrees from q0 in quaternion space.
    // Halfway is 67.5, which as a half angle means a turn of -135 degrees.
    longWay.slerp(0.5f, q0, Quat4f(0, 0, -S45, -S45));
    expectQuat(angleAxis(-135, 0, 0, 1), longWay);

    // Equal quaternions blend linearly; the receiver may be an operand.
    Quat4f same(0.5f, 0.5f, 0.5f, 0.5f);
    // The angle between the operands is 0, where spherical weights would divide by a zero sine.
    same.slerp(0.3f, same, Quat4f(0.5f, 0.5f, 0.5f, 0.5f));
    expectQuat(Quat4f(0.5f, 0.5f, 0.5f, 0.5f), same);
}

TEST(Quat4fTest, SlerpOfOppositeQuaternionsTakesThePerpendicular) {
    const Quat4f q0(0.5f, 0.5f, 0.5f, 0.5f);
    const Quat4f q1(-0.5f, -0.5f, -0.5f, -0.5f);
    // Opposite ends define no unique arc, so x, y and z move towards a perpendicular and never
    // reach q1. At 0.5, y is S45 * (0.5 + 0.5), while x and z cancel to 0.
    const struct {
        float t;
        Quat4f expected;
    } cases[] = {
        // perpendicular (-y, x, -w, z); w stays q0.z
        {0, Quat4f(0.5f, 0.5f, 0.5f, 0.5f)},
        {0.5f, Quat4f(0, 2 * 0.5f * S45, 0, 0.5f)},
        {1, Quat4f(-0.5f, 0.5f, -0.5f, 0.5f)},
    };
    for (const auto& c : cases) {
        Quat4f r;
        r.slerp(c.t, q0, q1);
        expectQuat(c.expected, r);
    }
    Quat4f aliased = q0;
    aliased.slerp(1, aliased, q1);
    expectQuat(Quat4f(-0.5f, 0.5f, -0.5f, 0.5f), aliased);
}

TEST(Quat4fTest, Squad) {
    const Quat4f q0(0, 0, 0, 1);
    const Quat4f q1 = angleAxis(90, 0, 0, 1);
    const Quat4f a = angleAxis(90, 1, 0, 0);
    const Quat4f b = angleAxis(40, 0, 1, 0);
    Quat4f r;
    // The pull of the control points a and b follows 2t(1 - t), which is 0 at both ends and 0.5 in
    // the middle, so here they have no effect.
    r.squad(0, q0, a, b, q1);
    expectQuat(q0, r);
    r.squad(1, q0, a, b, q1);
    expectQuat(q1, r);
    // With the ends as control points it is slerp.
    r.squad(0.5f, q0, q0, q1, q1);
    expectQuat(angleAxis(45, 0, 0, 1), r);
    // slerp(0.5, slerp(0.5, q0, q1), slerp(0.5, a, a)), worked out separately.
    r.squad(0.5f, q0, a, a, q1);
    expectQuat(Quat4f(0.38886298f, 0, 0.21045113f, 0.89693696f), r);
}

TEST(Quat4fTest, SetRotation) {
    const Vec4f negX(-1, 0, 0, 0);
    const struct {
        Vec4f from, to;
        const Vec4f* up;
        Quat4f expected;
    } cases[] = {
        {Defs::X_AXIS, Defs::Y_AXIS, nullptr, Quat4f(0, 0, S45, S45)},
        {Defs::X_AXIS, Vec4f(5, 0, 0, 0), nullptr, Quat4f(0, 0, 0, 1)},
        // opposite: about the axis of a's smallest component, made perpendicular
        {Defs::X_AXIS, negX, nullptr, angleAxis(180, 0, 1, 0)},
        {Defs::X_AXIS, negX, &Defs::Z_AXIS, angleAxis(180, 0, 0, 1)},
        // projected onto the plane across up first
        {Vec4f(1, 0, 1, 0), Vec4f(0, 1, 1, 0), &Defs::Z_AXIS, Quat4f(0, 0, S45, S45)},
        // along up nothing is left to turn
        {Defs::Z_AXIS, Defs::X_AXIS, &Defs::Z_AXIS, Quat4f(0, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        // Starts from a value that is no expected result, so a call that wrote nothing would fail.
        Quat4f q(1, 2, 3, 4);
        q.setRotation(c.from, c.to, c.up);
        expectQuat(c.expected, q);
    }

    Quat4f q(1, 2, 3, 4);
    EXPECT_THROW(q.setRotation(Defs::ORIGIN, Defs::X_AXIS, nullptr), base::RuntimeException);
    // The target has a w of 1, so it is not a direction and is refused. Neither refusal may change
    // q.
    EXPECT_THROW(q.setRotation(Defs::X_AXIS, Vec4f(0, 1, 0, 1), nullptr), base::RuntimeException);
    expectQuat(Quat4f(1, 2, 3, 4), q, 0);
}

TEST(Quat4fTest, DiagnosticPrint) {
    testing::internal::CaptureStdout();
    Quat4f(0, 0.5f, -1, 1).print();
    Vec4f(1, 2, 3, 0.25f).debugPrint();
    // Whole numbers keep one decimal, 0.25 keeps both of its digits, and each call ends its own
    // line.
    EXPECT_EQ("(0.0, 0.5, -1.0, 1.0)\n(1.0, 2.0, 3.0, 0.25)\n",
              testing::internal::GetCapturedStdout());
}
