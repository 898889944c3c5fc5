/*
 * Builds keyframe sequences, samples them at chosen times and compares the results with values
 * worked out by hand. getSample writes the interpolated value into the caller's buffer and returns
 * a validity, the time for which that value may be kept. Setters check only their own arguments;
 * faults between settings, such as keys out of order or beyond the duration, come up at the next
 * sample. The tests therefore set keys, repeat mode, duration and range first and sample
 * afterwards, often changing a setting in between to see that derived data such as tangents is
 * worked out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/Errors.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Quat4f.h"

using m3g::KeyframeSequence;
using m3g::Quat4f;

namespace {

// The validity returned when the value will not change again, or when the wait is too long for an
// int32_t.
constexpr int32_t FOREVER = std::numeric_limits<int32_t>::max();

struct Key {
    int32_t time;
    std::vector<float> value;
};

// The component count comes from the first key, so keys must not be empty and the values should
// have one length. Key times are not checked against each other here; a bad order shows only when
// the sequence is sampled.
std::shared_ptr<KeyframeSequence> sequence(int32_t interpolation, int32_t mode, int32_t duration,
                                           const std::vector<Key>& keys) {
    auto s = std::make_shared<KeyframeSequence>(static_cast<int32_t>(keys.size()),
                                                static_cast<int32_t>(keys[0].value.size()),
                                                interpolation);
    for (size_t i = 0; i < keys.size(); ++i) {
        s->setKeyframe(static_cast<int32_t>(i), keys[i].time, keys[i].value);
    }
    s->setRepeatMode(mode);
    s->setDuration(duration);
    return s;
}

// One expected result; validity is in the same units as time.
struct Sample {
    float time;
    float value;
    int32_t validity;
};

void expectSamples(KeyframeSequence& s, const std::vector<Sample>& samples) {
    for (const Sample& c : samples) {
        // A one-component buffer filled with a value that no case expects, so a sample that writes
        // nothing is caught.
        std::vector<float> out(1, -99.0f);
        EXPECT_EQ(c.validity, s.getSample(out, c.time)) << "time " << c.time;
        EXPECT_NEAR(c.value, out[0], 1e-5) << "time " << c.time;
    }
}

// Drops the validity, so tests using this check the rotation only.
Quat4f sampleQuat(KeyframeSequence& s, float time) {
    std::vector<float> out(4);
    s.getSample(out, time);
    return Quat4f(out);
}

// A quaternion holds half the angle: 90 degrees gives z = w = 0.7071, and 180 gives z = 1, w = 0.
std::vector<float> aboutZ(float degrees) {
    Quat4f q;
    q.setAngleAxis(degrees, 0, 0, 1);
    return {q.x, q.y, q.z, q.w};
}

// Compares component by component, so q and -q count as different although they are the same
// rotation.
void expectQuat(const std::vector<float>& expected, const Quat4f& q) {
    EXPECT_NEAR(expected[0], q.x, 1e-5);
    EXPECT_NEAR(expected[1], q.y, 1e-5);
    EXPECT_NEAR(expected[2], q.z, 1e-5);
    EXPECT_NEAR(expected[3], q.w, 1e-5);
}

}  // namespace

TEST(KeyframeSequenceTest, ConstructorArguments) {
    const struct {
        // 175 and 181 are not interpolation types. SLERP and SQUAD work on quaternions and accept
        // exactly four components, so both 3 and 5 are refused.
        int32_t keys, components, interpolation;
    } refused[] = {
        {0, 1, KeyframeSequence::LINEAR},
        {1, 0, KeyframeSequence::LINEAR},
        {1, 1, 175},
        {1, 1, 181},
        {2, 3, KeyframeSequence::SLERP},
        {2, 5, KeyframeSequence::SQUAD},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(KeyframeSequence(c.keys, c.components, c.interpolation),
                     base::IllegalArgumentException);
    }
    for (int32_t type :
         {KeyframeSequence::LINEAR, KeyframeSequence::SLERP, KeyframeSequence::SPLINE,
          KeyframeSequence::SQUAD, KeyframeSequence::STEP}) {
        // Four components suit every type, including the quaternion ones. The duration starts at
        // 0, a value setDuration itself refuses, so it has to be set before sampling.
        KeyframeSequence s(3, 4, type);
        EXPECT_EQ(4, s.getNumComponents());
        EXPECT_EQ(3, s.getNumKeyframes());
        EXPECT_EQ(KeyframeSequence::CONSTANT, s.getRepeatMode());
        EXPECT_EQ(0, s.getDuration());
    }
}

TEST(KeyframeSequenceTest, RefusedSettersChangeNothing) {
    auto s = sequence(KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 100,
                      {{10, {1, 2}}, {20, {3, 4}}});
    const std::vector<float> value = {7, 8};
    EXPECT_THROW(s->setKeyframe(0, 5, std::vector<float>{7}), base::IllegalArgumentException);
    EXPECT_THROW(s->setKeyframe(0, -1, value), base::IllegalArgumentException);
    EXPECT_THROW(s->setKeyframe(2, 5, value), base::IndexOutOfBoundsException);
    EXPECT_THROW(s->setKeyframe(-1, 5, value), base::IndexOutOfBoundsException);
    // A missing value is refused before the index is looked at.
    EXPECT_THROW(s->setKeyframe(-1, 5, std::nullopt), base::NullPointerException);
    EXPECT_THROW(s->setValidRange(0, 2), base::IndexOutOfBoundsException);
    EXPECT_THROW(s->setValidRange(-1, 1), base::IndexOutOfBoundsException);
    EXPECT_THROW(s->setDuration(0), base::IllegalArgumentException);
    EXPECT_THROW(s->setRepeatMode(194), base::IllegalArgumentException);

    EXPECT_EQ(100, s->getDuration());
    EXPECT_EQ(KeyframeSequence::CONSTANT, s->getRepeatMode());
    EXPECT_EQ(10, s->getKeyframeTime(0));
    EXPECT_EQ((std::vector<float>{1, 2}),
              std::vector<float>(s->getKeyframeValue(0).begin(), s->getKeyframeValue(0).end()));
    // Sampling halfway between the keys gives (1 + 3) / 2 and (2 + 4) / 2 only if the refused
    // calls changed neither keys nor range.
    std::vector<float> out(2);
    EXPECT_EQ(1, s->getSample(out, 15));
    EXPECT_EQ((std::vector<float>{2, 3}), out);
}

TEST(KeyframeSequenceTest, ValidationFailsAtTheSample) {
    std::vector<float> out(1);
    // The duration is still 0, which is an error of state at the sample and not of the arguments.
    KeyframeSequence noDuration(1, 1, KeyframeSequence::LINEAR);
    EXPECT_THROW(noDuration.getSample(out, 0), base::IllegalStateException);

    // The third key, at 40, comes before the second, at 50. Each setter accepts its own part, and
    // the order is checked at the sample.
    auto s = sequence(KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 100,
                      {{0, {0}}, {50, {1}}, {40, {2}}});
    EXPECT_THROW(s->getSample(out, 10), base::IllegalStateException);
    // Still dirty: it fails again until corrected.
    EXPECT_THROW(s->getSample(out, 10), base::IllegalStateException);
    // Narrowing the range to keys 0 and 1 leaves the misplaced key out of the check; time 25 is
    // then halfway from 0 to 50.
    s->setValidRange(0, 1);
    EXPECT_EQ(1, s->getSample(out, 25));
    EXPECT_FLOAT_EQ(0.5f, out[0]);

    // A key beyond the duration, also when the duration shrinks later.
    auto late =
        sequence(KeyframeSequence::LINEAR, KeyframeSequence::LOOP, 100, {{0, {0}}, {60, {1}}});
    EXPECT_EQ(1, late->getSample(out, 30));
    // The setter accepts a duration shorter than the last key, and a sequence that was sampled
    // without error before is checked again.
    late->setDuration(50);
    EXPECT_THROW(late->getSample(out, 30), base::IllegalStateException);
    // A key exactly at the duration is still allowed.
    late->setDuration(60);
    EXPECT_NO_THROW(late->getSample(out, 30));
}

TEST(KeyframeSequenceTest, LinearConstant) {
    auto s =
        sequence(KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 100, {{10, {0}}, {20, {1}}});
    // Before the first key the validity is the wait until it, 10 - 5 = 5, cut to the int32_t
    // maximum for the very early time. Between keys the value keeps changing, so it is 1. From the
    // last key on it holds for good.
    expectSamples(*s, {
                          {5, 0, 5},
                          {-1e12f, 0, FOREVER},
                          {10, 0, 1},
                          {15, 0.5f, 1},
                          {17.5f, 0.75f, 1},
                          {20, 1, FOREVER},
                          {25, 1, FOREVER},
                      });
}

TEST(KeyframeSequenceTest, LinearLoop) {
    auto s =
        sequence(KeyframeSequence::LINEAR, KeyframeSequence::LOOP, 100, {{10, {0}}, {60, {1}}});
    // Times are folded into 0 to 100 first: 110 becomes 10, -40 becomes 60 and -145 becomes 55,
    // which gives 45 / 50 = 0.9. Time 5 lies in the closing segment, 45 of 50 units past the last
    // key, so 0.1 is left.
    expectSamples(*s, {
                          {110, 0, 1},
                          {35, 0.5f, 1},
                          // the closing segment from 60 back to the first key, 50 long
                          {80, 0.6f, 1},
                          {5, 0.1f, 1},
                          {-40, 1, 1},
                          {-145, 0.9f, 1},
                      });
}

TEST(KeyframeSequenceTest, Step) {
    auto s =
        sequence(KeyframeSequence::STEP, KeyframeSequence::CONSTANT, 100, {{0, {3}}, {30, {8}}});
    // The validity runs to the next key and is truncated: 30 - 12 = 18, while the half unit left
    // at 29.5 becomes 0.
    expectSamples(*s, {{12, 3, 18}, {0, 3, 30}, {29.5f, 3, 0}, {30, 8, FOREVER}});
    // At 40 the next change is the restart at 100, so the validity is 60. Time 112 folds to 12 and
    // gives the same sample as before.
    s->setRepeatMode(KeyframeSequence::LOOP);
    // In a loop the last key holds until the sequence starts over.
    expectSamples(*s, {{40, 8, 60}, {112, 3, 18}});
}

TEST(KeyframeSequenceTest, ValidRangeMayWrap) {
    // Keys in index order 2, 0, 1.
    auto s = sequence(KeyframeSequence::LINEAR, KeyframeSequence::CONSTANT, 100,
                      {{50, {5}}, {70, {7}}, {10, {1}}});
    // A first index above the last makes the range run past the end of the array and on from index
    // 0, which puts the keys in time order 10, 50, 70.
    s->setValidRange(2, 1);
    EXPECT_EQ(2, s->keyframeAfter(1));
    EXPECT_EQ(1, s->keyframeBefore(2));
    EXPECT_EQ(0, s->keyframeAfter(2));
    // From key 2 to key 0 is 50 - 10. From key 1, the last in the range, the distance goes across
    // the end of the duration: (100 - 70) + 10, also 40.
    EXPECT_EQ(40, s->timeDelta(2));
    EXPECT_EQ(40, s->timeDelta(1));
    expectSamples(*s, {{0, 1, 10}, {30, 3, 1}, {60, 6, 1}, {80, 7, FOREVER}});

    // A range of one key inside a longer sequence.
    s->setValidRange(0, 0);
    // With a single key the value is the same everywhere; only the validity differs, 50 - 20
    // before the key and unlimited after it.
    expectSamples(*s, {{20, 5, 30}, {90, 5, FOREVER}});
}

TEST(KeyframeSequenceTest, SplineReproducesAQuadraticOnEvenKeys) {
    // Values t^2 at even spacing: interior tangent factors are 1, the ends 0.
    auto s = sequence(KeyframeSequence::SPLINE, KeyframeSequence::CONSTANT, 100,
                      {{0, {0}}, {10, {1}}, {20, {4}}, {30, {9}}});
    // Interior tangents are half the difference of the neighbours: 2 at key 1 and 4 at key 2. The
    // middle of a segment is the mean of its ends plus an eighth of the tangent difference, so
    // time 15 gives 2.5 + (2 - 4) / 8 = 2.25 and time 25 gives 6.5 + (4 - 0) / 8 = 7.
    expectSamples(*s, {
                          {10, 1, 1},
                          {15, 2.25f, 1},
                          // the first segment leaves key 0 with zero slope
                          {5, 0.25f, 1},
                          {25, 7, 1},
                      });
}

TEST(KeyframeSequenceTest, SplineTangentsFollowUnevenSpacingAndMode) {
    // Key 1: incoming factor 2*10/40 = 0.5, outgoing 2*30/40 = 1.5, tangent (4 - 0) / 2.
    auto uneven = sequence(KeyframeSequence::SPLINE, KeyframeSequence::CONSTANT, 100,
                           {{0, {0}}, {10, {1}}, {40, {4}}});
    // The tangent 2 becomes 1 coming into key 1 and 3 going out. Time 5 gives 0.5 + (0 - 1) / 8 =
    // 0.375, and time 25 gives 2.5 + (3 - 0) / 8 = 2.875.
    expectSamples(*uneven, {{5, 0.375f, 1}, {25, 2.875f, 1}});

    // Keys 0, 1, 0 at 0, 10, 20 of 30: looping gives key 0 a tangent of 0.5.
    auto s = sequence(KeyframeSequence::SPLINE, KeyframeSequence::CONSTANT, 30,
                      {{0, {0}}, {10, {1}}, {20, {0}}});
    expectSamples(*s, {{5, 0.5f, 1}});
    // The mode change on a clean sequence recomputes the tangents at once.
    s->setRepeatMode(KeyframeSequence::LOOP);
    // Key 0 now has key 2 as its predecessor, so its tangent is (1 - 0) / 2 and the middle becomes
    // 0.5 + 0.5 / 8 = 0.5625. Time 35 folds to 5.
    expectSamples(*s, {{5, 0.5625f, 1}, {35, 0.5625f, 1}});
    s->setRepeatMode(KeyframeSequence::CONSTANT);
    expectSamples(*s, {{5, 0.5f, 1}});
}

TEST(KeyframeSequenceTest, QuaternionKeysAreNormalised) {
    KeyframeSequence s(3, 4, KeyframeSequence::SLERP);
    s.setKeyframe(0, 0, std::vector<float>{0, 0, 0, 2});
    s.setKeyframe(1, 10, std::vector<float>{0, 0, 0, 0});
    // Length 5 scales 3 and 4 to 0.6 and 0.8; the fifth number is ignored.
    s.setKeyframe(2, 20, std::vector<float>{0, 3, 0, 4, 99});
    const auto value = [&](int32_t k) {
        return std::vector<float>(s.getKeyframeValue(k).begin(), s.getKeyframeValue(k).end());
    };
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), value(0));
    // A quaternion of length zero cannot be normalised and is stored as the identity.
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), value(1));
    expectQuat({0, 0.6f, 0, 0.8f}, Quat4f(value(2)));

    // A non-quaternion sequence stores the first components as given.
    KeyframeSequence plain(1, 2, KeyframeSequence::LINEAR);
    plain.setKeyframe(0, 0, std::vector<float>{0, 2, 5});
    EXPECT_EQ(2, plain.getKeyframeValue(0)[1]);
}

TEST(KeyframeSequenceTest, Slerp) {
    // The second segment is longer and turns less, so time 20 is halfway from 90 to 150 degrees
    // and gives 120, not a value based on the first segment's speed.
    auto s = sequence(KeyframeSequence::SLERP, KeyframeSequence::CONSTANT, 100,
                      {{0, aboutZ(0)}, {10, aboutZ(90)}, {30, aboutZ(150)}});
    expectQuat(aboutZ(0), sampleQuat(*s, 0));
    expectQuat(aboutZ(45), sampleQuat(*s, 5));
    expectQuat(aboutZ(90), sampleQuat(*s, 10));
    expectQuat(aboutZ(120), sampleQuat(*s, 20));
    expectQuat(aboutZ(150), sampleQuat(*s, 40));
    // The buffer must have room for all four components; three are refused.
    std::vector<float> three(3);
    EXPECT_THROW(s->getSample(three, 5), base::RuntimeException);
}

TEST(KeyframeSequenceTest, SquadOnOneAxisMatchesSlerpInside) {
    // Even steps about one axis: the interior control points are the keys, so
    // the middle segment is the plain great arc.
    auto s = sequence(KeyframeSequence::SQUAD, KeyframeSequence::CONSTANT, 100,
                      {{0, aboutZ(0)}, {10, aboutZ(90)}, {20, aboutZ(180)}, {30, aboutZ(270)}});
    expectQuat(aboutZ(90), sampleQuat(*s, 10));
    expectQuat(aboutZ(135), sampleQuat(*s, 15));
    // A quarter of the way through the middle segment: 90 + 22.5 degrees.
    expectQuat(aboutZ(112.5f), sampleQuat(*s, 12.5f));
    expectQuat(aboutZ(180), sampleQuat(*s, 20));
    expectQuat(aboutZ(270), sampleQuat(*s, 35));

    // Uneven spacing at one angular speed: the tangent factors keep the
    // interior control points on the keys, so the motion stays uniform.
    auto uneven =
        sequence(KeyframeSequence::SQUAD, KeyframeSequence::CONSTANT, 100,
                 {{0, aboutZ(0)}, {10, aboutZ(30)}, {40, aboutZ(120)}, {50, aboutZ(150)}});
    // The turn is 3 degrees per unit throughout, so time 25 gives 75 degrees and 17.5 gives 52.5.
    expectQuat(aboutZ(75), sampleQuat(*uneven, 25));
    expectQuat(aboutZ(52.5f), sampleQuat(*uneven, 17.5f));

    // Off-axis keys bend the path away from the great arc but still meet the keys.
    auto bent = sequence(KeyframeSequence::SQUAD, KeyframeSequence::LOOP, 40,
                         {{0, {0, 0, 0, 1}}, {10, {0.5f, 0.5f, 0.5f, 0.5f}}, {20, {0, 1, 0, 0}}});
    // Curved or not, the path must pass through the key itself at the key's time.
    expectQuat({0.5f, 0.5f, 0.5f, 0.5f}, sampleQuat(*bent, 10));
    const Quat4f mid = sampleQuat(*bent, 5);
    Quat4f arc;
    arc.slerp(0.5f, Quat4f(0, 0, 0, 1), Quat4f(0.5f, 0.5f, 0.5f, 0.5f));
    // At time 5, halfway through the first segment, the curve has to differ from the plain slerp
    // by a clear margin, or SQUAD would be no more than SLERP here.
    EXPECT_GT(std::fabs(mid.x - arc.x) + std::fabs(mid.y - arc.y) + std::fabs(mid.z - arc.z), 1e-3);
}

TEST(KeyframeSequenceTest, DuplicateCopiesKeysAndStartsDirty) {
    auto s = sequence(KeyframeSequence::SPLINE, KeyframeSequence::LOOP, 30,
                      {{0, {0}}, {10, {1}}, {20, {0}}});
    s->setUserID(4);
    // Sampling first makes the original clean, so the copy below has to work out its own tangents
    // to reach the same value.
    expectSamples(*s, {{5, 0.5625f, 1}});
    auto copy = std::static_pointer_cast<KeyframeSequence>(s->duplicate());
    EXPECT_EQ(4, copy->getUserID());
    EXPECT_EQ(30, copy->getDuration());
    EXPECT_EQ(KeyframeSequence::LOOP, copy->getRepeatMode());
    expectSamples(*copy, {{5, 0.5625f, 1}});

    // Independent keys.
    copy->setKeyframe(1, 10, std::vector<float>{2});
    // The changed key must show in the copy alone; the original still reads 1 at time 10.
    expectSamples(*s, {{10, 1, 1}});
    expectSamples(*copy, {{10, 2, 1}});
}
