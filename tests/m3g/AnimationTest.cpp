/*
 * Checks how world time becomes animated values. A controller decides whether an animation is
 * active, how strongly it counts and which sequence time a world time stands for; a track samples
 * its keyframes at that time and adds the weighted result to a running sum. The controller is
 * tested alone first, then the track with and without one. The numbers are chosen so that they can
 * be worked out by hand from a linear ramp.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/Errors.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/KeyframeSequence.h"

using m3g::AnimationController;
using m3g::AnimationTrack;
using m3g::KeyframeSequence;

namespace {

// The answer expected where no further change is due.
constexpr int32_t FOREVER = std::numeric_limits<int32_t>::max();

// value = sequence time over 0..100, clamped at the ends.
std::shared_ptr<KeyframeSequence> ramp() {
    auto s = std::make_shared<KeyframeSequence>(2, 1, KeyframeSequence::LINEAR);
    s->setKeyframe(0, 0, std::vector<float>{0});
    s->setKeyframe(1, 100, std::vector<float>{100});
    s->setDuration(100);
    return s;
}

}  // namespace

// The interval includes its start and excludes its end: 199 is active with 1 left, while 200 is
// inactive and has no activation ahead.
TEST(AnimationControllerTest, ActiveInterval) {
    AnimationController c;
    EXPECT_TRUE(c.isActive(-5));
    EXPECT_TRUE(c.isActive(1000));
    c.setActiveInterval(100, 200);
    const struct {
        int32_t time;
        bool active;
        int32_t toActivation, toDeactivation;
    } cases[] = {
        {50, false, 50, 150},
        {100, true, 0, 100},
        {150, true, 0, 50},
        {199, true, 0, 1},
        {200, false, FOREVER, FOREVER},
        {500, false, FOREVER, FOREVER},
    };
    for (const auto& e : cases) {
        EXPECT_EQ(e.active, c.isActive(e.time)) << e.time;
        EXPECT_EQ(e.toActivation, c.timeToActivation(e.time)) << e.time;
        EXPECT_EQ(e.toDeactivation, c.timeToDeactivation(e.time)) << e.time;
    }
    // A start beyond the end is refused, and the two checks after it show that the earlier
    // interval survives the failed call.
    EXPECT_THROW(c.setActiveInterval(201, 200), base::IllegalArgumentException);
    EXPECT_EQ(100, c.getActiveIntervalStart());
    EXPECT_EQ(200, c.getActiveIntervalEnd());
    // An empty interval means always active.
    c.setActiveInterval(300, 300);
    EXPECT_TRUE(c.isActive(0));
}

TEST(AnimationControllerTest, TimeMapping) {
    AnimationController c;
    // A new controller maps world time to the same sequence time.
    EXPECT_FLOAT_EQ(42, c.getPosition(42));
    // Position and speed are set for the same world time, so 100 stays at 10. From there the
    // position is 10 + 2 * (time - 100), which gives 30 at 110 and -10 at 90.
    c.setPosition(10, 100);
    c.setSpeed(2, 100);
    EXPECT_FLOAT_EQ(10, c.getPosition(100));
    EXPECT_FLOAT_EQ(30, c.getPosition(110));
    EXPECT_FLOAT_EQ(-10, c.getPosition(90));

    // The position is continuous where the speed changes.
    AnimationController d;
    d.setPosition(0, 0);
    // Up to 100 the speed was 1, so the position there is 100 and becomes the new starting point:
    // at 200 it is 100 + 2 * 100 = 300. Applying speed 2 from time 0 would give 400.
    d.setSpeed(2, 100);
    EXPECT_FLOAT_EQ(100, d.getPosition(100));
    EXPECT_FLOAT_EQ(300, d.getPosition(200));
    // Speed 0 freezes the position at 300, and the negative speed then runs back from it: 300 - 50
    // = 250.
    d.setSpeed(0, 200);
    EXPECT_FLOAT_EQ(300, d.getPosition(1000));
    d.setSpeed(-1, 1000);
    EXPECT_FLOAT_EQ(250, d.getPosition(1050));
    EXPECT_FLOAT_EQ(-1, d.getSpeed());
}

TEST(AnimationControllerTest, WeightMustNotBeNegative) {
    AnimationController c;
    EXPECT_FLOAT_EQ(1, c.getWeight());
    c.setWeight(0);
    EXPECT_FLOAT_EQ(0, c.getWeight());
    c.setWeight(2.5f);
    EXPECT_THROW(c.setWeight(-0.001f), base::IllegalArgumentException);
    // NaN compares false with everything, so a plain test for less than zero would let it through.
    EXPECT_THROW(c.setWeight(std::nanf("")), base::IllegalArgumentException);
    EXPECT_FLOAT_EQ(2.5f, c.getWeight());
}

TEST(AnimationControllerTest, DuplicateCopiesAllFields) {
    AnimationController c;
    c.setUserID(3);
    c.setActiveInterval(5, 50);
    c.setWeight(0.25f);
    c.setPosition(7, 20);
    c.setSpeed(3, 30);
    const auto copy = std::static_pointer_cast<AnimationController>(c.duplicate());
    EXPECT_EQ(3, copy->getUserID());
    EXPECT_EQ(5, copy->getActiveIntervalStart());
    EXPECT_EQ(50, copy->getActiveIntervalEnd());
    EXPECT_FLOAT_EQ(0.25f, copy->getWeight());
    EXPECT_FLOAT_EQ(3, copy->getSpeed());
    // The mapping is a straight line, so agreement at two different times covers both its slope
    // and its offset. Here they are 47 at 40 and -193 at -40.
    EXPECT_FLOAT_EQ(c.getPosition(40), copy->getPosition(40));
    EXPECT_FLOAT_EQ(c.getPosition(-40), copy->getPosition(-40));
}

// A sequence must have a component count that suits the property: scale takes one common factor or
// three separate ones, while morph weights accept every count tried.
TEST(AnimationTrackTest, ConstructionChecksSequenceAndProperty) {
    EXPECT_THROW(AnimationTrack(nullptr, AnimationTrack::ALPHA), base::NullPointerException);
    const auto one = std::make_shared<KeyframeSequence>(1, 1, KeyframeSequence::LINEAR);
    EXPECT_THROW(AnimationTrack(one, 255), base::IllegalArgumentException);
    EXPECT_THROW(AnimationTrack(one, 277), base::IllegalArgumentException);

    const struct {
        int32_t property;
        std::vector<int32_t> accepted, refused;
    } cases[] = {
        {AnimationTrack::ALPHA, {1}, {2, 3, 4}},
        {AnimationTrack::VISIBILITY, {1}, {3}},
        {AnimationTrack::COLOR, {3}, {1, 4}},
        {AnimationTrack::TRANSLATION, {3}, {1, 4}},
        {AnimationTrack::CROP, {2, 4}, {1, 3}},
        {AnimationTrack::SCALE, {1, 3}, {2, 4}},
        {AnimationTrack::ORIENTATION, {4}, {1, 3}},
        {AnimationTrack::MORPH_WEIGHTS, {1, 2, 7, 40}, {}},
    };
    for (const auto& c : cases) {
        for (int32_t n : c.accepted) {
            auto s = std::make_shared<KeyframeSequence>(1, n, KeyframeSequence::LINEAR);
            AnimationTrack t(s, c.property);
            EXPECT_EQ(s, t.getKeyframeSequence());
            EXPECT_EQ(c.property, t.getTargetProperty());
            EXPECT_EQ(nullptr, t.getController());
        }
        for (int32_t n : c.refused) {
            auto s = std::make_shared<KeyframeSequence>(1, n, KeyframeSequence::LINEAR);
            EXPECT_THROW(AnimationTrack(s, c.property), base::IllegalArgumentException)
                << c.property << " with " << n;
        }
    }

    AnimationTrack t(one, AnimationTrack::ALPHA);
    try {
        // Asks about an unknown property directly, which the constructor would have refused
        // earlier. FAIL is reached only if nothing is thrown.
        t.isValidSize(1, 300);
        FAIL();
    } catch (const base::RuntimeException& e) {
        EXPECT_EQ("Unknown animation target property!", e.getMessage());
    }
}

// The first element of info is the weight and the second how long the result stays valid. The
// sample is added to sum and does not replace it, which is why sum starts at 1.
TEST(AnimationTrackTest, Contribution) {
    AnimationTrack t(ramp(), AnimationTrack::ALPHA);
    std::array<float, 1> sum = {1};
    // Starts at -1 so that a weight of 0 must have been written by the call.
    std::array<float, 2> info = {-1, -1};

    // Without a controller the track contributes nothing, and that holds forever.
    t.getContribution(10, sum, info);
    EXPECT_EQ(0, info[0]);
    EXPECT_EQ(static_cast<float>(FOREVER), info[1]);
    EXPECT_EQ(1, sum[0]);

    auto c = std::make_shared<AnimationController>();
    c->setActiveInterval(100, 300);
    c->setWeight(0.5f);
    c->setPosition(20, 100);
    t.setController(c);
    EXPECT_EQ(c, t.getController());

    // Inactive: the wait, at least 1.
    t.getContribution(40, sum, info);
    EXPECT_EQ(0, info[0]);
    // Activation is at 100, so 60 remain from time 40.
    EXPECT_EQ(60, info[1]);
    EXPECT_EQ(1, sum[0]);

    // Active: sequence time 20 + (150 - 100) = 70 on the ramp.
    t.getContribution(150, sum, info);
    EXPECT_FLOAT_EQ(0.5f, info[0]);
    // Between two keys of a linear sequence the value keeps changing, so it is valid for the
    // smallest step.
    EXPECT_EQ(1, info[1]);
    EXPECT_FLOAT_EQ(1 + 0.5f * 70, sum[0]);

    // Past the last key the sample holds; validity is the time left in the interval.
    sum[0] = 0;
    // Sequence time is 20 + (250 - 100) = 170, beyond the key at 100, so the sample is 100 and
    // half of it is 50. The validity is 300 - 250, which happens to be 50 too.
    t.getContribution(250, sum, info);
    EXPECT_FLOAT_EQ(50, sum[0]);
    EXPECT_EQ(50, info[1]);

    t.setController(nullptr);
    EXPECT_EQ(nullptr, t.getController());
}

TEST(AnimationTrackTest, AnimatesUnderControllerTime) {
    // Before the first key the sample holds; its validity is the time to that key.
    auto s = std::make_shared<KeyframeSequence>(2, 1, KeyframeSequence::LINEAR);
    s->setKeyframe(0, 40, std::vector<float>{4});
    s->setKeyframe(1, 80, std::vector<float>{8});
    s->setDuration(100);
    AnimationTrack t(s, AnimationTrack::ALPHA);
    auto c = std::make_shared<AnimationController>();
    c->setSpeed(2, 0);
    t.setController(c);
    std::array<float, 1> sum = {0};
    std::array<float, 2> info{};
    // At speed 2, world time 5 is sequence time 10, which is 30 before the key at 40. In world
    // time the wait would be 15.
    t.getContribution(5, sum, info);
    EXPECT_FLOAT_EQ(4, sum[0]);
    // In sequence time, not converted by the speed.
    EXPECT_EQ(30, info[1]);
    sum[0] = 0;
    // Sequence time 60 lies halfway between the keys at 40 and 80, hence halfway between 4 and 8.
    t.getContribution(30, sum, info);
    EXPECT_FLOAT_EQ(6, sum[0]);
}

// The copy is a separate track that refers to the same sequence and controller objects, so a later
// change to either of those reaches both tracks.
TEST(AnimationTrackTest, DuplicateSharesSequenceAndController) {
    auto seq = ramp();
    auto t = std::make_shared<AnimationTrack>(seq, AnimationTrack::SCALE);
    auto c = std::make_shared<AnimationController>();
    t->setController(c);
    t->setUserID(11);
    const auto copy = std::static_pointer_cast<AnimationTrack>(t->duplicate());
    EXPECT_NE(t, copy);
    EXPECT_EQ(seq, copy->getKeyframeSequence());
    EXPECT_EQ(c, copy->getController());
    EXPECT_EQ(AnimationTrack::SCALE, copy->getTargetProperty());
    EXPECT_EQ(11, copy->getUserID());
}
