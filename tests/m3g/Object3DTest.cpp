/*
 * Checks how an animated object keeps its tracks, blends their samples, reports references,
 * searches by user ID and duplicates itself, then checks category-based debug printing. Small
 * builders make single-value sequences, wrap them in tracks and attach weighted controllers, so
 * expected results can be worked out by hand. A recording subclass stands at the end of that path:
 * animate samples the tracks and passes blended values to updateProperty, which stores them for
 * the assertions. The debug tests share process-wide switches, so each one ends with them off
 * again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/ProcessState.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Debug.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Object3D.h"

using m3g::AnimationController;
using m3g::AnimationTrack;
using m3g::KeyframeSequence;
using m3g::Object3D;

namespace {

// Returned by animate when no track will become active or change later, so the caller has nothing
// to wait for.
constexpr int32_t FOREVER = std::numeric_limits<int32_t>::max();

// An object that animates every property except ALPHA and records what it is given.
class Target final : public Object3D {
  public:
    std::vector<std::pair<int32_t, std::vector<float>>> updates;

    // Refusing exactly one property gives the tests a track that addAnimationTrack must reject,
    // while the other properties stay usable.
    bool isCompatible(const AnimationTrack& track) const override {
        return track.getTargetProperty() != AnimationTrack::ALPHA;
    }
    void updateProperty(int32_t property, std::span<const float> value) override {
        // The span does not own its floats, so they are copied; the record stays readable after
        // animate returns.
        updates.emplace_back(property, std::vector<float>(value.begin(), value.end()));
    }
    std::shared_ptr<Object3D> createClone() const override {
        auto clone = std::make_shared<Target>();
        // Only the base state is carried over. The recorded updates are not, so a clone starts
        // with an empty log.
        clone->copy(*this);
        return clone;
    }
};

// A sequence that holds one value forever.
std::shared_ptr<KeyframeSequence> constantSequence(std::vector<float> value) {
    auto s = std::make_shared<KeyframeSequence>(1, static_cast<int32_t>(value.size()),
                                                KeyframeSequence::LINEAR);
    // The single keyframe sits at time 0 and there is no second one to interpolate towards.
    // Sampling at 10 or at 120 therefore gives the same value, and the tests can pick times
    // freely.
    s->setKeyframe(0, 0, value);
    s->setDuration(1000);
    return s;
}

std::shared_ptr<AnimationTrack> track(int32_t property, size_t components = 3) {
    // Parentheses matter here: they build a vector of that many components, each 1.0, where braces
    // would list the elements themselves.
    return std::make_shared<AnimationTrack>(constantSequence(std::vector<float>(components, 1.0f)),
                                            property);
}

// The default interval of 0 to 0 does not restrict the controller: the blending test relies on
// such tracks being active at times 0 and 10.
std::shared_ptr<AnimationController> controller(float weight, int32_t start = 0, int32_t end = 0) {
    auto c = std::make_shared<AnimationController>();
    c->setWeight(weight);
    c->setActiveInterval(start, end);
    return c;
}

std::shared_ptr<AnimationTrack> weighted(int32_t property, float value, float weight,
                                         int32_t start = 0, int32_t end = 0) {
    // The braces make a one-component sequence, so these tracks suit scalar properties such as
    // INTENSITY.
    auto t = std::make_shared<AnimationTrack>(constantSequence({value}), property);
    t->setController(controller(weight, start, end));
    return t;
}

// Takes a snapshot through the public index access. Comparing two snapshots compares pointers, so
// it checks both the order and the identity of the tracks.
std::vector<std::shared_ptr<AnimationTrack>> tracksOf(const Object3D& o) {
    std::vector<std::shared_ptr<AnimationTrack>> tracks;
    for (int32_t i = 0; i < o.getAnimationTrackCount(); ++i) {
        tracks.push_back(o.getAnimationTrack(i));
    }
    return tracks;
}

}  // namespace

TEST(Object3DTest, TracksSortByPropertyKeepingInsertionOrder) {
    auto target = std::make_shared<Target>();
    EXPECT_EQ(0, target->getAnimationTrackCount());
    const auto scale = track(AnimationTrack::SCALE);
    const auto orientA = track(AnimationTrack::ORIENTATION, 4);
    const auto move = track(AnimationTrack::TRANSLATION);
    const auto orientB = track(AnimationTrack::ORIENTATION, 4);
    for (const auto& t : {scale, orientA, move, orientB}) {
        target->addAnimationTrack(t);
    }
    // The list is ordered by property constant, ORIENTATION before SCALE before TRANSLATION, and
    // the two equal properties keep the order in which they were added. The extra parentheses stop
    // the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((std::vector{orientA, orientB, scale, move}), tracksOf(*target));
}

TEST(Object3DTest, RefusedTracksLeaveTheListAlone) {
    auto target = std::make_shared<Target>();
    const auto morph3 = track(AnimationTrack::MORPH_WEIGHTS, 3);
    target->addAnimationTrack(morph3);
    const auto before = tracksOf(*target);

    EXPECT_THROW(target->addAnimationTrack(nullptr), base::NullPointerException);
    // The very same track object may not be listed twice, although a second track with an equal
    // property and component count is accepted.
    EXPECT_THROW(target->addAnimationTrack(morph3), base::IllegalArgumentException);
    EXPECT_THROW(target->addAnimationTrack(track(AnimationTrack::ALPHA, 1)),
                 base::IllegalArgumentException);
    // Same property, different component count.
    EXPECT_THROW(target->addAnimationTrack(track(AnimationTrack::MORPH_WEIGHTS, 4)),
                 base::IllegalArgumentException);
    EXPECT_EQ(before, tracksOf(*target));

    // Objects of the base kind animate nothing.
    EXPECT_THROW(
        std::make_shared<AnimationController>()->addAnimationTrack(track(AnimationTrack::SCALE)),
        base::IllegalArgumentException);
}

TEST(Object3DTest, RemovingTracks) {
    auto target = std::make_shared<Target>();
    const auto a = track(AnimationTrack::SCALE);
    const auto b = track(AnimationTrack::TRANSLATION);
    target->addAnimationTrack(a);
    target->addAnimationTrack(b);

    EXPECT_THROW(target->removeAnimationTrack(nullptr), base::NullPointerException);
    // Removal matches the track object, not its property: this new SCALE track was never added, so
    // the call changes nothing and does not throw.
    target->removeAnimationTrack(track(AnimationTrack::SCALE));
    EXPECT_EQ(2, target->getAnimationTrackCount());
    target->removeAnimationTrack(a);
    EXPECT_EQ((std::vector{b}), tracksOf(*target));
    target->removeAnimationTrack(b);
    EXPECT_EQ(0, target->getAnimationTrackCount());
    EXPECT_THROW(target->getAnimationTrack(0), base::IndexOutOfBoundsException);
    // Removing a track that has already gone is also a quiet no-op; only null throws.
    target->removeAnimationTrack(b);

    target->addAnimationTrack(a);
    EXPECT_THROW(target->getAnimationTrack(-1), base::IndexOutOfBoundsException);
    EXPECT_THROW(target->getAnimationTrack(1), base::IndexOutOfBoundsException);
}

TEST(Object3DTest, AnimateWithoutTracksIsValidForever) {
    Target target;
    EXPECT_EQ(FOREVER, target.animate(123));
    EXPECT_TRUE(target.updates.empty());
}

TEST(Object3DTest, BlendingSumsWeightedSamplesPerProperty) {
    const struct {
        float weightA, weightB;
        float expected;
    } cases[] = {
        {0.5f, 0.5f, 3},
        {1, 1, 6},
        // no division by the weight total
        {0.25f, 0.25f, 1.5f},
        {0, 1, 4},
    };
    // Two tracks hold 2 and 4, and the result is 2 * weightA + 4 * weightB: weights of 0.5 give 1
    // + 2 = 3, weights of 0.25 give 0.5 + 1 = 1.5. All these numbers are exact in binary floating
    // point, so plain equality is enough.
    for (const auto& c : cases) {
        Target target;
        target.addAnimationTrack(weighted(AnimationTrack::INTENSITY, 2, c.weightA));
        target.addAnimationTrack(weighted(AnimationTrack::INTENSITY, 4, c.weightB));
        target.animate(10);
        // An assertion that ends the test is needed before indexing the log. The count of 1 also
        // shows that both tracks are summed before updateProperty is called.
        ASSERT_EQ(1u, target.updates.size());
        EXPECT_EQ(AnimationTrack::INTENSITY, target.updates[0].first);
        EXPECT_EQ(std::vector<float>{c.expected}, target.updates[0].second);
    }

    // One update per property, in property order.
    Target target;
    target.addAnimationTrack(weighted(AnimationTrack::SHININESS, 7, 1));
    target.addAnimationTrack(weighted(AnimationTrack::DENSITY, 5, 2));
    target.animate(0);
    ASSERT_EQ(2u, target.updates.size());
    EXPECT_EQ(AnimationTrack::DENSITY, target.updates[0].first);
    EXPECT_EQ(std::vector<float>{10}, target.updates[0].second);
    EXPECT_EQ(AnimationTrack::SHININESS, target.updates[1].first);
    EXPECT_EQ(std::vector<float>{7}, target.updates[1].second);
}

TEST(Object3DTest, InactiveTracksApplyNothingAndGiveTheWait) {
    Target target;
    target.addAnimationTrack(weighted(AnimationTrack::INTENSITY, 2, 1, 100, 200));
    target.addAnimationTrack(weighted(AnimationTrack::INTENSITY, 4, 1, 150, 300));
    // At 50 the tracks start in 50 and 100 units; the shorter wait is returned.
    EXPECT_EQ(50, target.animate(50));
    EXPECT_TRUE(target.updates.empty());

    // Active in the first interval only: the value holds until it ends.
    EXPECT_EQ(30, target.animate(120));
    ASSERT_EQ(1u, target.updates.size());
    EXPECT_EQ(std::vector<float>{2}, target.updates[0].second);

    // A track without a controller is never active.
    Target loose;
    loose.addAnimationTrack(track(AnimationTrack::SCALE));
    EXPECT_EQ(FOREVER, loose.animate(0));
    EXPECT_TRUE(loose.updates.empty());
}

TEST(Object3DTest, BaseUpdatePropertyRefusesEverything) {
    AnimationController plain;
    const float value[] = {1};
    try {
        plain.updateProperty(AnimationTrack::ALPHA, value);
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW so
        // that the message can be checked too.
        FAIL();
    } catch (const base::RuntimeException& e) {
        EXPECT_EQ("Invalid animation target property!", e.getMessage());
    }
}

TEST(Object3DTest, ReferencesAndFind) {
    auto target = std::make_shared<Target>();
    auto seq = constantSequence({1});
    auto ctrl = controller(1);
    auto t = std::make_shared<AnimationTrack>(seq, AnimationTrack::INTENSITY);
    t->setController(ctrl);
    auto bare = track(AnimationTrack::SCALE);
    target->addAnimationTrack(t);
    target->addAnimationTrack(bare);

    // A null array asks only for the count, which lets a caller size the array first.
    EXPECT_EQ(2, target->getReferences(nullptr));
    Object3D::References tooShort(1);
    EXPECT_THROW(target->getReferences(&tooShort), base::IllegalArgumentException);
    // The size is checked before anything is written, so a failed call leaves the array as it was.
    EXPECT_EQ(nullptr, tooShort[0]);
    Object3D::References refs(3);
    EXPECT_EQ(2, target->getReferences(&refs));
    // Slots beyond the returned count are left untouched, here the third one.
    EXPECT_EQ((Object3D::References{t, bare, nullptr}), refs);

    // A track lists its sequence, then its controller when set.
    Object3D::References trackRefs(2);
    EXPECT_EQ(2, t->getReferences(&trackRefs));
    EXPECT_EQ((Object3D::References{seq, ctrl}), trackRefs);
    EXPECT_EQ(1, bare->getReferences(nullptr));

    target->setUserID(7);
    seq->setUserID(7);
    ctrl->setUserID(9);
    bare->getKeyframeSequence()->setUserID(9);
    // The sequence also has ID 7, but the search tests the starting object before what it
    // references.
    EXPECT_EQ(target, target->find(7));
    // Depth first: the first track's controller before the second track's sequence.
    EXPECT_EQ(ctrl, target->find(9));
    EXPECT_EQ(nullptr, target->find(42));
    EXPECT_EQ(seq, t->find(7));
}

TEST(Object3DTest, DuplicateSharesTracksButNotTheList) {
    auto source = std::make_shared<Target>();
    source->setUserID(5);
    source->userObject = std::make_shared<int>(77);
    const auto a = track(AnimationTrack::SCALE);
    source->addAnimationTrack(a);

    const auto copy = source->duplicate();
    EXPECT_NE(source, copy);
    EXPECT_EQ(5, copy->getUserID());
    // The user object is shared by pointer, not copied.
    EXPECT_EQ(source->userObject, copy->userObject);
    EXPECT_EQ((std::vector{a}), tracksOf(*copy));

    copy->addAnimationTrack(track(AnimationTrack::TRANSLATION));
    // Adding to the copy must not reach the source, so the source still has one track and a later
    // clone of it gets one as well.
    EXPECT_EQ(1, source->getAnimationTrackCount());
    EXPECT_EQ(1, source->clone()->getAnimationTrackCount());

    const auto empty = std::make_shared<Target>()->duplicate();
    EXPECT_EQ(0, empty->getAnimationTrackCount());
}

TEST(DebugTest, PrintsOnlyEnabledCategories) {
    using m3g::Debug;
    testing::internal::CaptureStdout();
    Debug::println(u"Node", u"hidden");
    EXPECT_FALSE(Debug::isEnabled(u"Node"));

    Debug::enable(u"Node");
    Debug::println(u"Node", u"Enter getTransformTo");
    Debug::println(u"Group", u"hidden");
    Debug::enable(u"Node");
    // Enabling is counted: after two enables, one disable leaves the category on and the second
    // turns it off.
    Debug::disable(u"Node");
    EXPECT_TRUE(Debug::isEnabled(u"Node"));
    Debug::disable(u"Node");
    EXPECT_FALSE(Debug::isEnabled(u"Node"));
    Debug::println(u"Node", u"hidden");

    Debug::enableAll();
    Debug::println(u"Mesh", u"any category");
    // Enabling everything lets any category print, yet isEnabled still answers only for categories
    // enabled by name.
    EXPECT_FALSE(Debug::isEnabled(u"Mesh"));
    Debug::enable(u"Group");
    // This also drops categories enabled by name, so Group goes silent without its own disable
    // call.
    Debug::disableAll();
    EXPECT_FALSE(Debug::isEnabled(u"Group"));
    Debug::println(u"Group", u"hidden");
    EXPECT_EQ("Node:Enter getTransformTo\nMesh:any category\n",
              testing::internal::GetCapturedStdout());
}

TEST(DebugTest, AResetEnablesNothingAgain) {
    using m3g::Debug;
    Debug::enableAll();
    Debug::enable(u"Node");
    // The reset has to clear both the global switch and the named category; if either survived,
    // the println below would produce output.
    base::ProcessState::reset();
    EXPECT_FALSE(Debug::isEnabled(u"Node"));
    testing::internal::CaptureStdout();
    Debug::println(u"Node", u"hidden");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}
