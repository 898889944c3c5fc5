/*
 * Checks how translation, orientation, scale and a general matrix combine into one composite, and
 * how animation drives the first three. Placed is a minimal concrete subclass, so the behaviour
 * seen is that of the base class. The composite is tested by mapping a vector through it, the
 * single properties by reading them back. For animation, linearTrack builds a track with two keys,
 * the object takes it through addAnimationTrack, and animate then writes the property for a given
 * time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "VecExpect.h"
#include "base/Errors.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Defs.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Transformable.h"

using m3g::AnimationController;
using m3g::AnimationTrack;
using m3g::KeyframeSequence;
using m3g::Quat4f;
using m3g::Transform;
using m3g::Vec4f;
using m3gtest::expectVec;
using m3gtest::mapped;

namespace {

class Placed final : public m3g::Transformable {
  public:
    // Makes a default object and lets copy fill it from this one.
    std::shared_ptr<m3g::Object3D> createClone() const override {
        auto clone = std::make_shared<Placed>();
        clone->copy(*this);
        return clone;
    }
};

// The value runs from one key at time 0 to the other at time 10. The component count is taken from
// the first vector, so both must have the same length. The weight sets the track's share when
// several tracks drive one property.
std::shared_ptr<AnimationTrack> linearTrack(int32_t property, std::vector<float> from,
                                            std::vector<float> to, int32_t interpolation,
                                            float weight = 1) {
    auto s =
        std::make_shared<KeyframeSequence>(2, static_cast<int32_t>(from.size()), interpolation);
    s->setKeyframe(0, 0, from);
    s->setKeyframe(1, 10, to);
    // M3G needs a duration that is not shorter than the time of the last key.
    s->setDuration(10);
    auto t = std::make_shared<AnimationTrack>(s, property);
    auto c = std::make_shared<AnimationController>();
    c->setWeight(weight);
    // In M3G a track without a controller has no effect, so one is attached even for the default
    // weight.
    t->setController(c);
    return t;
}

}  // namespace

TEST(TransformableTest, CompositeIsTranslateRotateScaleMatrix) {
    Placed p;
    expectVec(Vec4f(1, 0, 0, 1), mapped(p, Vec4f(1, 0, 0, 1)));

    p.setTranslation(1, 0, 0);
    p.setOrientation(90, 0, 0, 1);
    p.setScale(2, 2, 2);
    // The scale acts first: (1, 0, 0) becomes (2, 0, 0), is turned to (0, 2, 0) and moved to (1,
    // 2, 0).
    expectVec(Vec4f(1, 2, 0, 1), mapped(p, Vec4f(1, 0, 0, 1)));

    Transform m;
    m.postTranslate(0, 0, 5);
    p.setTransform(&m);
    // The general matrix acts before the scale, so its offset of 5 along z arrives as 10.
    expectVec(Vec4f(1, 2, 10, 1), mapped(p, Vec4f(1, 0, 0, 1)));
    // A copy is kept.
    m.postTranslate(0, 0, 100);
    expectVec(Vec4f(1, 2, 10, 1), mapped(p, Vec4f(1, 0, 0, 1)));
    Transform out;
    p.getTransform(&out);
    std::array<float, 16> rows{};
    out.get(rows);
    // Row 2, column 3 holds the plain 5, because getTransform returns the general matrix alone and
    // not the composite.
    EXPECT_EQ(5, rows[11]);

    // Null stands for the identity here, whereas the two getters below refuse a null target.
    p.setTransform(nullptr);
    p.getTransform(&out);
    out.get(rows);
    EXPECT_EQ(0, rows[11]);
    expectVec(Vec4f(1, 2, 0, 1), mapped(p, Vec4f(1, 0, 0, 1)));

    EXPECT_THROW(p.getCompositeTransform(nullptr), base::NullPointerException);
    EXPECT_THROW(p.getTransform(nullptr), base::NullPointerException);
}

TEST(TransformableTest, RotationOrder) {
    Placed post;
    post.setOrientation(90, 1, 0, 0);
    post.postRotate(90, 0, 0, 1);
    // The rotation added by postRotate acts first: x turns to y about z, and y then turns to z
    // about x. With w = 0 a translation would not count.
    expectVec(Vec4f(0, 0, 1, 0), mapped(post, Vec4f(1, 0, 0, 0)));

    Placed pre;
    pre.setOrientation(90, 1, 0, 0);
    pre.preRotate(90, 0, 0, 1);
    // Here the turn about x acts first and leaves the x axis alone; the one about z then takes it
    // to y.
    expectVec(Vec4f(0, 1, 0, 0), mapped(pre, Vec4f(1, 0, 0, 0)));

    std::array<float, 4> angleAxis{};
    Placed p;
    p.setOrientation(30, 0, 2, 0);
    // The order is angle in degrees, then axis. The axis was given with length 2 and comes back
    // with length 1.
    p.getOrientation(angleAxis);
    EXPECT_NEAR(30, angleAxis[0], 1e-4);
    EXPECT_NEAR(1, angleAxis[2], 1e-5);

    // A zero axis is only accepted with a zero angle.
    p.setOrientation(0, 0, 0, 0);
    p.getOrientation(angleAxis);
    EXPECT_NEAR(0, angleAxis[0], 1e-5);
    // Sets a known state, which the three refused calls below must leave at 40 degrees.
    p.setOrientation(40, 0, 0, 1);
    EXPECT_THROW(p.setOrientation(10, 0, 0, 0), base::IllegalArgumentException);
    EXPECT_THROW(p.postRotate(10, 0, 0, 0), base::IllegalArgumentException);
    EXPECT_THROW(p.preRotate(10, 0, 0, 0), base::IllegalArgumentException);
    p.getOrientation(angleAxis);
    EXPECT_NEAR(40, angleAxis[0], 1e-4);
}

TEST(TransformableTest, ScaleTranslationAndShortArrays) {
    Placed p;
    p.setScale(2, 3, 4);
    // Factors multiply the current scale: 2 * 0.5 = 1, 3 * 2 = 6 and 4 * -1 = -4.
    p.scale(0.5f, 2, -1);
    p.setTranslation(1, 2, 3);
    // Offsets are added unscaled: y goes from 2 to 0, although the scale along y is 6 by now.
    p.translate(1, -2, 0.5f);
    std::array<float, 3> xyz{};
    p.getScale(xyz);
    EXPECT_EQ((std::array<float, 3>{1, 6, -4}), xyz);
    p.getTranslation(xyz);
    EXPECT_EQ((std::array<float, 3>{2, 0, 3.5f}), xyz);
    Vec4f t;
    p.getTranslation(t);
    expectVec(Vec4f(2, 0, 3.5f, 1), t);

    // Each array is one entry short: three are needed for scale and translation, four for angle
    // and axis.
    std::array<float, 2> two{};
    std::array<float, 3> three{};
    EXPECT_THROW(p.getScale(two), base::IllegalArgumentException);
    EXPECT_THROW(p.getTranslation(two), base::IllegalArgumentException);
    EXPECT_THROW(p.getOrientation(three), base::IllegalArgumentException);
}

TEST(TransformableTest, AnimatedProperties) {
    auto p = std::make_shared<Placed>();
    p->addAnimationTrack(linearTrack(AnimationTrack::TRANSLATION, {0, 0, 0}, {10, 20, 30},
                                     KeyframeSequence::LINEAR));
    // A single component is a uniform scale and is spread over all three axes.
    p->addAnimationTrack(linearTrack(AnimationTrack::SCALE, {1}, {3}, KeyframeSequence::LINEAR));
    Quat4f quarter;
    quarter.setAngleAxis(90, 0, 0, 1);
    p->addAnimationTrack(linearTrack(AnimationTrack::ORIENTATION, {0, 0, 0, 1},
                                     {quarter.x, quarter.y, quarter.z, quarter.w},
                                     KeyframeSequence::SLERP));
    // The target is checked when the track is added, so an unsuitable one never reaches animate.
    EXPECT_THROW(p->addAnimationTrack(
                     linearTrack(AnimationTrack::ALPHA, {0}, {1}, KeyframeSequence::LINEAR)),
                 base::IllegalArgumentException);

    // Time 5 is halfway, hence half of each end value and 45 of the 90 degrees. In M3G the result
    // is the number of time units until the next call is needed, which is 1 between keys.
    EXPECT_EQ(1, p->animate(5));
    std::array<float, 3> xyz{};
    p->getTranslation(xyz);
    EXPECT_EQ((std::array<float, 3>{5, 10, 15}), xyz);
    p->getScale(xyz);
    EXPECT_EQ((std::array<float, 3>{2, 2, 2}), xyz);
    std::array<float, 4> angleAxis{};
    p->getOrientation(angleAxis);
    EXPECT_NEAR(45, angleAxis[0], 1e-3);
    EXPECT_NEAR(1, angleAxis[3], 1e-5);
}

TEST(TransformableTest, BlendedOrientationIsNormalised) {
    // Two half-weight tracks sum to a quaternion of length about 0.92.
    Placed p;
    Quat4f quarter;
    quarter.setAngleAxis(90, 0, 0, 1);
    const std::vector<float> identity = {0, 0, 0, 1};
    const std::vector<float> q = {quarter.x, quarter.y, quarter.z, quarter.w};
    // Both keys of a track are equal, so only the blend matters. The sum is (0, 0, 0.354, 0.854),
    // and normalising it gives half of the quarter turn, 45 degrees.
    p.addAnimationTrack(linearTrack(AnimationTrack::ORIENTATION, identity, identity,
                                    KeyframeSequence::SLERP, 0.5f));
    p.addAnimationTrack(
        linearTrack(AnimationTrack::ORIENTATION, q, q, KeyframeSequence::SLERP, 0.5f));
    p.animate(0);
    Quat4f o;
    p.getOrientation(o);
    EXPECT_NEAR(1, o.dot(o), 1e-5);
    std::array<float, 4> angleAxis{};
    p.getOrientation(angleAxis);
    EXPECT_NEAR(45, angleAxis[0], 1e-3);
}

TEST(TransformableTest, UpdatePropertyChecks) {
    Placed p;
    p.setOrientation(30, 1, 0, 0);
    const std::vector<float> three = {1, 2, 3};
    try {
        p.updateProperty(AnimationTrack::ORIENTATION, three);
        // Reached only if no exception was thrown; without it the test would pass silently.
        FAIL();
    } catch (const base::RuntimeException& e) {
        EXPECT_EQ("Invalid number of components for quaternion", e.getMessage());
    }
    Quat4f o;
    p.getOrientation(o);
    // A quaternion holds the sine of half the angle, so 30 degrees about x shows as sin 15. The
    // refused update has not changed it.
    EXPECT_NEAR(std::sin(15 * m3g::Defs::DEG2RAD), o.x, 1e-6);

    // Too short for a rotation as it stands, but normalising makes it the identity with w = 1.
    p.updateProperty(AnimationTrack::ORIENTATION, std::vector<float>{0, 0, 0, 0.001f});
    p.getOrientation(o);
    EXPECT_EQ(1, o.w);
    p.updateProperty(AnimationTrack::SCALE, three);
    std::array<float, 3> xyz{};
    p.getScale(xyz);
    EXPECT_EQ((std::array<float, 3>{1, 2, 3}), xyz);

    try {
        p.updateProperty(AnimationTrack::ALPHA, std::vector<float>{1});
        FAIL();
    } catch (const base::RuntimeException& e) {
        EXPECT_EQ("Invalid animation target property!", e.getMessage());
    }
}
