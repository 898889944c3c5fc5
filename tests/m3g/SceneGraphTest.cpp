/*
 * Exercises the scene graph through small trees built in the tests: node state, transforms between
 * nodes, alignment, picking, the render walk, animation, references and duplication. Nodes are
 * held by shared pointers, and the helpers leaf() and group() build the trees, so a test must keep
 * the top of its tree alive while it checks parents or roots. Leaf stands at the end of the walks
 * and records the transforms that groups hand down, which the tests compare with composites worked
 * out by hand. TestCamera, TestBackground and TestQueue supply just enough behaviour for the walks
 * to run without a renderer. Where internal steps matter, such as table growth, traceOf() reads
 * the debug output of Group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "VecExpect.h"
#include "base/Errors.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/Debug.h"
#include "m3g/Group.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Node.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Transform.h"
#include "m3g/World.h"

using m3g::AnimationTrack;
using m3g::Group;
using m3g::Node;
using m3g::RayIntersection;
using m3g::Transform;
using m3g::Vec4f;
using m3g::World;
using m3gtest::expectVec;
using m3gtest::mapped;

namespace {

using Floats = std::vector<float>;

// One setupRender call on a Leaf. The node pointers don't own anything, so a Visit may be read
// only while its tree exists; t is a copy and shows the transform as it was at the call.
struct Visit {
    const Node* node;
    const Node* from;
    Transform t;
};

// A renderable stand-in: records the render walk and the rays that reach it.
class Leaf final : public Node {
  public:
    // Several leaves may share one list, which then shows the order of the walk across them. Null
    // means that render calls go unrecorded.
    std::vector<Visit>* visits = nullptr;
    std::vector<Transform> rays;
    bool hits = false;

    // The copy reports to the same visit list, but its rays start empty and its hits flag is
    // false. The node state is left to finishClone.
    std::shared_ptr<Object3D> createClone() const override {
        auto clone = std::make_shared<Leaf>();
        clone->visits = visits;
        return finishClone(clone);
    }
    // The ray is recorded before the answer is given, so a test can tell a leaf that was reached
    // and missed from one that was skipped. Nothing is written to the RayIntersection.
    bool rayIntersect(int32_t, std::span<const float>, RayIntersection&,
                      const Transform& t) override {
        rays.push_back(t);
        return hits;
    }
    void setupRender(m3g::RenderQueue&, Node* from, const Transform& t) override {
        if (visits != nullptr) {
            visits->push_back({this, from, t});
        }
    }
};

// The skinned mesh's part in bone marking.
class SkeletonOwner final : public Group {
  protected:
    // Bone marking climbs from a bone through its parents and ends at the node that answers true
    // here; that node isn't marked itself.
    bool ownsSkeleton() const override { return true; }
};

// A camera with whatever projection matrix the test puts in its field, so the expected pick rays
// can be worked out by hand. It neither takes part in picking nor renders anything.
class TestCamera final : public m3g::Camera {
  public:
    Transform projection;

    // The projection field is not handed over, so a clone starts with a default Transform there.
    std::shared_ptr<Object3D> createClone() const override {
        return finishClone(std::make_shared<TestCamera>());
    }
    // A null t is allowed and asks for the return value alone.
    int32_t getProjection(Transform* t) const override {
        if (t != nullptr) {
            t->set(&projection);
        }
        return 49;
    }
    bool rayIntersect(int32_t, std::span<const float>, RayIntersection&,
                      const Transform&) override {
        return false;
    }
    void setupRender(m3g::RenderQueue&, Node*, const Transform&) override {}
};

// Keeps the first value of each property update, which shows whether World::animate reached the
// background and with what value. An update must carry at least one value, since v[0] is read
// unchecked.
class TestBackground final : public m3g::Background {
  public:
    std::vector<float> applied;
    std::shared_ptr<Object3D> createClone() const override {
        return std::make_shared<TestBackground>();
    }
    // ALPHA serves as the one property this background accepts, so the world test can attach a
    // one-component track to it.
    bool isCompatible(const AnimationTrack& track) const override {
        return track.getTargetProperty() == AnimationTrack::ALPHA;
    }
    void updateProperty(int32_t, std::span<const float> v) override { applied.push_back(v[0]); }
};

// The render walk asks the queue for its root to know where to stop climbing. Inserted nodes and
// lights are dropped, because Leaf does the recording.
class TestQueue final : public m3g::RenderQueue {
  public:
    Node* root = nullptr;
    Node* getRoot() const override { return root; }
    void insert(Node*, int32_t, int32_t) override {}
    void insertLight(m3g::Light*, const Transform&) override {}
};

std::shared_ptr<Leaf> leaf() {
    return std::make_shared<Leaf>();
}

// Children are added in list order, so they get the indices 0, 1, 2 and so on. A child that
// already has a parent makes addChild throw, so a node can be passed to one living group at a
// time.
std::shared_ptr<Group> group(std::initializer_list<std::shared_ptr<Node>> children = {}) {
    auto g = std::make_shared<Group>();
    for (const auto& c : children) {
        g->addChild(c);
    }
    return g;
}

// v through t.
Vec4f through(const Transform& t, Vec4f v) {
    // v is this function's own copy, so the caller's vector is not changed. With w = 1 it is moved
    // as a point; with w = 0 a translation has no effect on it.
    t.transform(v);
    return v;
}

// Compares element by element with a small tolerance, as rotations and inverses leave rounding
// errors; a failure prints the index of the element.
void expectTransform(const Transform& expected, const Transform& t) {
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR((*expected.getMatrix())[i], (*t.getMatrix())[i], 1e-5f) << i;
    }
}

Transform composite(const Node& n) {
    Transform t;
    n.getCompositeTransform(&t);
    return t;
}

// A sequence holding one value for all time, driven by an always-active controller.
std::shared_ptr<AnimationTrack> constant(int32_t property, float value) {
    // One keyframe with one component: enough for scalar properties, and also accepted for SCALE,
    // where a single value scales uniformly.
    auto seq = std::make_shared<m3g::KeyframeSequence>(1, 1, m3g::KeyframeSequence::STEP);
    seq->setKeyframe(0, 0, Floats{value});
    // The tests animate at times 1 and 3, both inside this duration.
    seq->setDuration(10);
    auto track = std::make_shared<AnimationTrack>(seq, property);
    // In M3G a track without a controller is inactive, so animate would leave the property as it
    // was.
    track->setController(std::make_shared<m3g::AnimationController>());
    return track;
}

// Runs the action with the Group trace switched on and returns the printed lines without their
// newlines. Googletest allows one stdout capture at a time, so calls must not be nested, and the
// action should not throw, since ending the capture and switching off the trace come after it.
std::vector<std::string> traceOf(const std::function<void()>& action) {
    m3g::Debug::enable(u"Group");
    testing::internal::CaptureStdout();
    action();
    const std::string out = testing::internal::GetCapturedStdout();
    m3g::Debug::disableAll();
    std::vector<std::string> lines;
    size_t start = 0;
    // Each round takes the text up to the next newline and starts again just behind it: "a\nb\n"
    // gives "a" and "b". Text after the last newline would be dropped.
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(out.substr(start, end - start));
    }
    return lines;
}

// --- Node ---

TEST(NodeTest, AlphaFactorAndItsAnimation) {
    Leaf n;
    // Both ends of the range 0 to 1 are allowed.
    n.setAlphaFactor(0);
    n.setAlphaFactor(1);
    n.setAlphaFactor(0.25f);
    // NaN is in the list because it compares false with everything, so a test for "below 0 or
    // above 1" alone would let it pass.
    for (float a : {-0.01f, 1.01f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(n.setAlphaFactor(a), base::IllegalArgumentException) << a;
    }
    // The three refused calls left the last good value in place.
    EXPECT_EQ(0.25f, n.getAlphaFactor());
    // Animated values are clamped where the setter throws: 1.7 becomes 1 and -0.5 becomes 0, since
    // interpolation may overshoot the range.
    const struct { float value, alpha; } cases[] = {{1.7f, 1}, {-0.5f, 0}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        n.updateProperty(AnimationTrack::ALPHA, Floats{c.value});
        EXPECT_EQ(c.alpha, n.getAlphaFactor()) << c.value;
    }
    EXPECT_THROW(n.updateProperty(AnimationTrack::ALPHA, Floats{}),
                 base::IndexOutOfBoundsException);
}

TEST(NodeTest, VisibilityAndPickabilitySwitchAtOneHalf) {
    Leaf n;
    EXPECT_TRUE(n.isRenderingEnabled());
    EXPECT_TRUE(n.isPickingEnabled());
    // The default scope has all bits set, so it shares a bit with any nonzero pick mask.
    EXPECT_EQ(-1, n.getScope());
    // The switch turns on at exactly 0.5 and is off just below it.
    n.updateProperty(AnimationTrack::VISIBILITY, Floats{0.49f});
    EXPECT_FALSE(n.isRenderingEnabled());
    n.updateProperty(AnimationTrack::VISIBILITY, Floats{0.5f});
    EXPECT_TRUE(n.isRenderingEnabled());
    n.updateProperty(AnimationTrack::PICKABILITY, Floats{0.2f});
    EXPECT_FALSE(n.isPickingEnabled());
    n.updateProperty(AnimationTrack::PICKABILITY, Floats{0.9f});
    EXPECT_TRUE(n.isPickingEnabled());
    // Node handles its own properties and still has to pass transform properties on; the origin
    // moving to (1, 2, 3) shows that TRANSLATION got through.
    n.updateProperty(AnimationTrack::TRANSLATION, Floats{1, 2, 3});
    expectVec({1, 2, 3, 1}, mapped(n, {0, 0, 0, 1}));
    EXPECT_THROW(n.updateProperty(AnimationTrack::COLOR, Floats{1, 1, 1}), base::RuntimeException);

    // Compatibility is checked when a track is attached, before any animation runs. SCALE belongs
    // to the transform part and must be accepted along with the node's own properties.
    for (int32_t p : {AnimationTrack::ALPHA, AnimationTrack::PICKABILITY,
                      AnimationTrack::VISIBILITY, AnimationTrack::SCALE}) {
        EXPECT_NO_THROW(n.addAnimationTrack(constant(p, 1))) << p;
    }
    EXPECT_THROW(n.addAnimationTrack(constant(AnimationTrack::DENSITY, 1)),
                 base::IllegalArgumentException);
}

TEST(NodeTest, NodeTransformsMustKeepTheBottomRow) {
    Leaf n;
    Transform projective;
    // The matrix is given row by row, so its bottom row is 0 0 1 0 instead of the 0 0 0 1 that a
    // node transform needs.
    projective.set(Floats{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0});
    // For the point (1, 0, 0) the scale gives (2, 0, 0), the quarter turn about z gives (0, 2, 0)
    // and the translation gives (1, 2, 0). Another order of the three would end elsewhere.
    n.setTranslation(1, 0, 0);
    n.setOrientation(90, 0, 0, 1);
    n.setScale(2, 2, 2);
    EXPECT_THROW(n.setTransform(&projective), base::IllegalArgumentException);
    // The composite transform is T R S with the matrix still absent.
    expectVec({1, 2, 0, 1}, mapped(n, {1, 0, 0, 1}));
    Transform affine;
    affine.postTranslate(0, 0, 5);
    n.setTransform(&affine);
    // The matrix acts first, innermost of all: (1, 0, 0) becomes (1, 0, 5), is scaled to (2, 0,
    // 10), turned to (0, 2, 10) and moved to (1, 2, 10).
    expectVec({1, 2, 10, 1}, mapped(n, {1, 0, 0, 1}));
}

TEST(NodeTest, TreeQueriesDepthRootAncestryAndSwitchesUpToARoot) {
    auto bottom = leaf();
    auto middle = group({bottom});
    auto top = group({middle});
    EXPECT_EQ(0, top->getDepth());
    EXPECT_EQ(2, bottom->getDepth());
    EXPECT_EQ(top.get(), bottom->getRoot());
    EXPECT_EQ(top.get(), top->getRoot());
    EXPECT_EQ(middle.get(), bottom->getParent());
    EXPECT_TRUE(bottom->isChildOf(top.get()));
    // A node does not count as its own child.
    EXPECT_FALSE(bottom->isChildOf(bottom.get()));
    EXPECT_FALSE(top->isChildOf(bottom.get()));

    // Rendering is off at the top and picking in the middle, so the answers below differ by how
    // far up each query looks.
    top->setRenderingEnable(false);
    middle->setPickingEnable(false);
    EXPECT_FALSE(bottom->isVisible(nullptr));
    // The query ends at the given root: bottom and middle are enabled, and the disabled top is not
    // consulted.
    EXPECT_TRUE(bottom->isVisible(middle.get()));
    EXPECT_FALSE(bottom->isPickable(top.get()));
    // The given root itself is included, so the middle node's own switch makes this false, while
    // the next query sees just the bottom node.
    EXPECT_FALSE(bottom->isPickable(middle.get()));
    EXPECT_TRUE(bottom->isPickable(bottom.get()));
    // A root that is not an ancestor counts everything up to the top.
    EXPECT_FALSE(bottom->isVisible(leaf().get()));

    bottom->setAlphaFactor(0.5f);
    middle->setAlphaFactor(0.5f);
    top->setAlphaFactor(0.25f);
    // The product is computed and stored by the setup call, and the getter returns what was
    // stored. Up to the middle it is 0.5 * 0.5 = 0.25; up to the top it is 0.25 * 0.25 = 0.0625.
    // Powers of two are exact in floats, so plain equality works.
    bottom->setupTotalAlphaFactor(middle.get());
    EXPECT_EQ(0.25f, bottom->getTotalAlphaFactor());
    bottom->setupTotalAlphaFactor(nullptr);
    EXPECT_EQ(0.0625f, bottom->getTotalAlphaFactor());
}

TEST(NodeTest, GetTransformToBetweenNodes) {
    auto a = leaf();
    auto b = leaf();
    auto inner = group({a});
    auto root = group({inner, b});
    a->setTranslation(1, 0, 0);
    inner->setOrientation(90, 0, 0, 1);
    b->setTranslation(0, 0, 3);
    b->setScale(2, 2, 2);

    Transform out;
    ASSERT_TRUE(a->getTransformTo(a.get(), &out));
    // From a node to itself the result is the identity, not the node's composite transform.
    expectTransform(Transform(), out);
    ASSERT_TRUE(a->getTransformTo(inner.get(), &out));
    expectTransform(composite(*a), out);
    // a's origin lies at (1, 0, 0) in inner, (0, 1, 0) in root, (0, 0.5, -1.5) in b.
    ASSERT_TRUE(a->getTransformTo(root.get(), &out));
    expectVec({0, 1, 0, 1}, through(out, {0, 0, 0, 1}));
    // The path climbs from a to the shared root and goes down to b through the inverse of b's
    // composite: (0, 1, 0) less b's translation is (0, 1, -3), and halving it gives (0, 0.5,
    // -1.5).
    ASSERT_TRUE(a->getTransformTo(b.get(), &out));
    expectVec({0, 0.5f, -1.5f, 1}, through(out, {0, 0, 0, 1}));
    ASSERT_TRUE(b->getTransformTo(a.get(), &out));
    expectVec({0, 0, 0, 1}, through(out, {0, 0.5f, -1.5f, 1}));

    // An unusual value, so that a failed call which wrote an identity or a partial result into out
    // would show.
    Transform untouched;
    untouched.postScale(7, 7, 7);
    out = untouched;
    EXPECT_FALSE(a->getTransformTo(leaf().get(), &out));
    expectTransform(untouched, out);
    EXPECT_THROW(a->getTransformTo(nullptr, &out), base::NullPointerException);
    EXPECT_THROW(a->getTransformTo(b.get(), nullptr), base::NullPointerException);
    // A singular step on the target side cannot be inverted.
    b->setScale(0, 1, 1);
    // With an x scale of 0 the determinant of b's composite is 0, and the way down into b needs
    // its inverse.
    EXPECT_THROW(a->getTransformTo(b.get(), &out), base::ArithmeticException);
}

TEST(NodeTest, SetAlignmentRefusals) {
    auto self = leaf();
    auto other = leaf();
    auto root = group({self, other});
    // The rows cover a z target and a y target outside the accepted values, the node as its own
    // reference for either axis, and the same reference with the same target for both axes. Two
    // null references count as the same one too.
    const struct {
        std::shared_ptr<Node> zRef;
        int32_t zTarget;
        std::shared_ptr<Node> yRef;
        int32_t yTarget;
    } bad[] = {
        {nullptr, 143, nullptr, Node::NONE},        {nullptr, Node::NONE, nullptr, 149},
        {self, Node::ORIGIN, nullptr, Node::NONE},  {nullptr, Node::NONE, self, Node::Y_AXIS},
        {other, Node::ORIGIN, other, Node::ORIGIN}, {nullptr, Node::Z_AXIS, nullptr, Node::Z_AXIS},
    };
    // A valid call first shows that other is acceptable as a reference, so the refusals below come
    // from the changed arguments.
    self->setAlignment(other, Node::ORIGIN, nullptr, Node::NONE);
    for (const auto& c : bad) {
        EXPECT_THROW(self->setAlignment(c.zRef, c.zTarget, c.yRef, c.yTarget),
                     base::IllegalArgumentException)
            << c.zTarget << " " << c.yTarget;
    }
    // The same reference for different targets, and NONE twice, pass.
    EXPECT_NO_THROW(self->setAlignment(other, Node::NONE, other, Node::NONE));
    EXPECT_NO_THROW(self->setAlignment(other, Node::ORIGIN, other, Node::Y_AXIS));
}

TEST(NodeTest, AlignTurnsTheZAxisTowardTheReferenceOrigin) {
    auto self = leaf();
    auto target = leaf();
    auto root = group({self, target});
    // The target lies at (1, 6, 0) - (1, 1, 0) = (0, 5, 0) from self, straight along +y of the
    // parent. The scale of 3 then turns the unit z axis into (0, 3, 0).
    self->setTranslation(1, 1, 0);
    self->setScale(3, 3, 3);
    target->setTranslation(1, 6, 0);
    self->setAlignment(target, Node::ORIGIN, nullptr, Node::NONE);
    self->align(nullptr);
    // +z of self now points along +y of the parent; translation and scale stay.
    expectVec({0, 3, 0, 0}, mapped(*self, {0, 0, 1, 0}));
    expectVec({1, 1, 0, 1}, mapped(*self, {0, 0, 0, 1}));

    // z toward the target, y toward the target's +x axis.
    self->setAlignment(target, Node::ORIGIN, target, Node::X_AXIS);
    // Aligning the root also aligns its descendants, so self need not be called directly.
    root->align(nullptr);
    // The directions are mapped with w = 0, which leaves out the translation. The target is not
    // rotated, so its +x axis is the parent's +x and the y axis of self becomes (3, 0, 0).
    expectVec({0, 3, 0, 0}, mapped(*self, {0, 0, 1, 0}));
    expectVec({3, 0, 0, 0}, mapped(*self, {0, 1, 0, 0}));

    // With no reference the node given to align stands in.
    self->setAlignment(nullptr, Node::ORIGIN, nullptr, Node::NONE);
    self->align(target);
    expectVec({0, 3, 0, 0}, mapped(*self, {0, 0, 1, 0}));

    EXPECT_THROW(self->align(leaf()), base::IllegalArgumentException);
    auto child = leaf();
    // A node cannot be aligned to its own descendant: turning the holder would move the child it
    // is aiming at.
    auto holder = group({child});
    root->addChild(holder);
    holder->setAlignment(child, Node::ORIGIN, nullptr, Node::NONE);
    EXPECT_THROW(holder->align(nullptr), base::IllegalStateException);
}

TEST(NodeTest, BoneMarksStopAtTheSkeletonOwner) {
    auto bone = leaf();
    auto joint = group({bone});
    auto owner = std::make_shared<SkeletonOwner>();
    owner->addChild(joint);
    auto top = group({owner});
    // Marks the bone and its ancestors up to the skeleton owner: here bone and joint, but neither
    // owner nor top.
    bone->setSkinnedMeshBone();
    EXPECT_TRUE(bone->isSkinnedMeshBone());
    EXPECT_TRUE(joint->isSkinnedMeshBone());
    EXPECT_FALSE(owner->isSkinnedMeshBone());
    EXPECT_FALSE(top->isSkinnedMeshBone());
    // Bones stay where the skeleton needs them.
    EXPECT_THROW(owner->removeChild(joint), base::IllegalArgumentException);
    // The refused removal must leave both sides of the link intact, the owner's child list and the
    // joint's parent.
    EXPECT_EQ(1, owner->getChildCount());
    EXPECT_EQ(owner.get(), joint->getParent());
}

// --- Group ---

TEST(GroupTest, AddChildRefusals) {
    auto inner = group();
    auto outer = group({inner});
    EXPECT_THROW(inner->addChild(nullptr), base::NullPointerException);
    // The holder stays in a variable because its child counts as taken only while the group lives.
    const auto holder = group({leaf()});
    // In turn: the group itself, its own parent, which would close a cycle, a World, which can
    // only be a root, and a node that already has a parent.
    const std::shared_ptr<Node> refused[] = {inner, outer, std::make_shared<World>(),
                                             holder->getChild(0)};
    for (const auto& c : refused) {
        EXPECT_THROW(inner->addChild(c), base::IllegalArgumentException);
    }
    // Nothing was half added: the group is still empty and the refused parent is still a root. Any
    // index into an empty group is out of range, as is -1.
    EXPECT_EQ(0, inner->getChildCount());
    EXPECT_EQ(nullptr, outer->getParent());
    EXPECT_THROW(inner->getChild(0), base::IndexOutOfBoundsException);
    EXPECT_THROW(outer->getChild(-1), base::IndexOutOfBoundsException);
}

TEST(GroupTest, TheNinthChildDoublesTheTableAndRemovalShiftsDown) {
    auto g = group();
    std::vector<std::shared_ptr<Leaf>> children;
    const auto lines = traceOf([&] {
        for (int i = 0; i < 9; ++i) {
            children.push_back(leaf());
            g->addChild(children.back());
        }
    });
    // The table holds eight children at first, giving eight "Added" lines for indices 0 to 7. The
    // ninth child adds the doubling line and then its own, ten in all.
    ASSERT_EQ(10u, lines.size());
    EXPECT_EQ("Group:Added node to index:7", lines[7]);
    EXPECT_EQ("Group:Doubling the table", lines[8]);
    EXPECT_EQ("Group:Added node to index:8", lines[9]);
    ASSERT_EQ(9, g->getChildCount());
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(children[size_t(i)], g->getChild(i));
    }

    const auto removal = traceOf([&] { g->removeChild(children[3]); });
    EXPECT_EQ(std::vector<std::string>{"Group:Removed node at index:3"}, removal);
    ASSERT_EQ(8, g->getChildCount());
    EXPECT_EQ(nullptr, children[3]->getParent());
    // The children behind the gap move down by one with their order kept: child 4 is now at index
    // 3 and child 8 at index 7.
    for (int i = 3; i < 8; ++i) {
        EXPECT_EQ(children[size_t(i) + 1], g->getChild(i));
    }
    // Removing a node that is no longer a child, null, or a node that was never a child does
    // nothing and does not throw.
    g->removeChild(children[3]);
    g->removeChild(nullptr);
    g->removeChild(leaf());
    EXPECT_EQ(8, g->getChildCount());
    // A removed node may join another group.
    const auto other = group({children[3]});
    EXPECT_EQ(other.get(), children[3]->getParent());

    // Children outliving their group are left as roots.
    g.reset();
    // The parent link must be cleared when the group goes, or the survivors would point at a
    // destroyed group and could not be added to another.
    EXPECT_EQ(nullptr, children[0]->getParent());
    EXPECT_EQ(children[8].get(), children[8]->getRoot());
    EXPECT_NO_THROW(group({children[8]}));
}

TEST(GroupTest, PickHandsEachEligibleChildTheRayAndItsTransform) {
    auto a = leaf();
    auto b = leaf();
    auto c = leaf();
    auto inner = group({c});
    auto root = group({a, b, inner});
    a->setTranslation(1, 0, 0);
    inner->setTranslation(0, 2, 0);
    c->setScale(2, 2, 2);
    // A child gets the ray if its scope shares a bit with the pick mask. The mask 1 and the scope
    // 4 have none in common, so b is skipped, while a and c keep the default -1.
    b->setScope(4);
    // Only c reports a hit, so the result of the whole pick hangs on the ray reaching it.
    c->hits = true;
    RayIntersection ri;
    EXPECT_TRUE(root->pick(1, 0, 0, 5, 0, 0, -1, &ri));
    ASSERT_EQ(1u, a->rays.size());
    expectTransform(composite(*a), a->rays[0]);
    EXPECT_TRUE(b->rays.empty());
    ASSERT_EQ(1u, c->rays.size());
    // The transforms are chained from the outside in: c's composite acts first, then that of
    // inner.
    Transform expected = composite(*inner);
    expected.postMultiply(composite(*c));
    expectTransform(expected, c->rays[0]);
    EXPECT_EQ(root.get(), ri.getRoot());
    float ray[6];
    ri.getRay(ray);
    EXPECT_EQ((Floats{0, 0, 5, 0, 0, -1}), Floats(ray, ray + 6));

    // Picking off on the way down hides the subtree; a miss gives false.
    inner->setPickingEnable(false);
    // The mask -1 now lets b in as well, so a has seen two rays and b one. The subtree of inner is
    // passed over, and c still has its single ray from before. A null RayIntersection is allowed.
    EXPECT_FALSE(root->pick(-1, 0, 0, 5, 0, 0, -1, nullptr));
    EXPECT_EQ(1u, c->rays.size());
    EXPECT_EQ(2u, a->rays.size());
    EXPECT_EQ(1u, b->rays.size());
    // A direction of zero length defines no ray.
    EXPECT_THROW(root->pick(-1, 1, 2, 3, 0, 0, 0, &ri), base::IllegalArgumentException);
}

TEST(GroupTest, PickThroughACameraShootsFromTheNearPlane) {
    auto camera = std::make_shared<TestCamera>();
    auto target = leaf();
    auto root = group({camera, target});
    camera->setTranslation(0, 0, 10);
    // A parallel projection of a 4-unit-high view, near 1, far 5.
    camera->projection.set(Floats{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.5f, -1.5f, 0, 0, 0, 1});
    RayIntersection ri;
    std::vector<std::string> lines;
    // The view point (0.5, 0.5) is the centre, so the ray runs along the camera's axis. The near
    // plane lies at z 10 - 1 = 9 and the far plane at 10 - 5 = 5.
    lines = traceOf([&] { root->pick(-1, 0.5f, 0.5f, camera.get(), &ri); });
    float ray[6];
    ri.getRay(ray);
    // The direction spans near to far, 5 - 9 = -4, and is not normalised: distance 1 along the ray
    // is the far plane.
    const Floats expected = {0, 0, 9, 0, 0, -4};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(expected[i], ray[i], 1e-5f) << i;
    }
    EXPECT_EQ(camera.get(), ri.getCamera());
    EXPECT_EQ(0.5f, ri.getPickX());
    ASSERT_EQ(1u, lines.size());
    // find returning 0 means that the line begins with this text; what follows is left open.
    EXPECT_EQ(0u, lines[0].find("Group:ray[0] 0.0, ray[1] 0.0, ray[2] 9.0, ray[3] 0.0"))
        << lines[0];
    EXPECT_EQ(1u, target->rays.size());

    // y = 0 is the bottom edge: the ray starts 2 units below the centre.
    root->pick(-1, 0.5f, 0, camera.get(), &ri);
    ri.getRay(ray);
    EXPECT_NEAR(-2, ray[1], 1e-5f);

    // The camera must be in the tree being picked, since its transform to the root places the ray.
    auto stranger = std::make_shared<TestCamera>();
    EXPECT_THROW(root->pick(-1, 0.5f, 0.5f, stranger.get(), &ri), base::IllegalStateException);
    EXPECT_THROW(root->pick(-1, 0.5f, 0.5f, nullptr, &ri), base::NullPointerException);
}

TEST(GroupTest, RenderWalkSpreadsDownAndUpWithoutRevisiting) {
    std::vector<Visit> visits;
    auto start = leaf();
    auto sibling = leaf();
    auto cousin = leaf();
    for (const auto& l : {start, sibling, cousin}) {
        l->visits = &visits;
    }
    auto near = group({start, sibling});
    auto root = group({near, cousin});
    near->setTranslation(0, 5, 0);
    sibling->setTranslation(1, 0, 0);
    cousin->setTranslation(0, 0, 2);
    Transform t;
    // t is the transform from near to the camera, because the walk starts at near and not at the
    // root.
    t.postTranslate(0, 0, -10);

    TestQueue queue;
    queue.root = root.get();
    // The walk came from start, so start is left out. Children are visited first, then the parent,
    // which is told it was reached from near and so does not go back down into it.
    near->setupRender(queue, start.get(), t);
    ASSERT_EQ(2u, visits.size());
    EXPECT_EQ(sibling.get(), visits[0].node);
    EXPECT_EQ(near.get(), visits[0].from);
    expectVec({1, 0, -10, 1}, through(visits[0].t, {0, 0, 0, 1}));
    EXPECT_EQ(cousin.get(), visits[1].node);
    EXPECT_EQ(root.get(), visits[1].from);
    // Climbing to the root undoes near's translation: (0, 0, -10) becomes (0, -5, -10), and
    // cousin's own offset of 2 along z gives (0, -5, -8).
    expectVec({0, -5, -8, 1}, through(visits[1].t, {0, 0, 0, 1}));

    // The walk does not climb past the queue's root.
    visits.clear();
    queue.root = near.get();
    // With a null from there is no child to skip, so both leaves are visited.
    near->setupRender(queue, nullptr, t);
    ASSERT_EQ(2u, visits.size());
    EXPECT_EQ(start.get(), visits[0].node);
    EXPECT_EQ(sibling.get(), visits[1].node);
}

TEST(GroupTest, AnimationReferencesAndFind) {
    auto a = leaf();
    auto b = leaf();
    auto g = group({a, b});
    a->addAnimationTrack(constant(AnimationTrack::ALPHA, 0.25f));
    b->addAnimationTrack(constant(AnimationTrack::VISIBILITY, 0));
    auto own = constant(AnimationTrack::PICKABILITY, 0);
    g->addAnimationTrack(own);
    // One call on the group runs its own track as well as those of its children.
    g->animate(3);
    EXPECT_EQ(0.25f, a->getAlphaFactor());
    EXPECT_FALSE(b->isRenderingEnabled());
    EXPECT_FALSE(g->isPickingEnabled());

    // The list must have room for the result before the call. The group's animation tracks come
    // first, then its children in index order.
    m3g::Object3D::References refs(3);
    ASSERT_EQ(3, g->getReferences(&refs));
    EXPECT_EQ((m3g::Object3D::References{own, a, b}), refs);
    b->setUserID(42);
    EXPECT_EQ(b, g->find(42));
}

TEST(GroupTest, DuplicationCopiesTheSubtreeAndNodeState) {
    auto a = leaf();
    auto b = leaf();
    auto inner = group({b});
    auto g = group({a, inner});
    a->setAlphaFactor(0.5f);
    a->setScope(6);
    a->setRenderingEnable(false);
    a->setPickingEnable(false);
    a->setTranslation(4, 5, 6);
    // Set to show that being a bone does not carry over to a duplicate, unlike alpha, scope, the
    // two switches and the user ID.
    a->enableBoneFlag(true);
    a->setUserID(11);
    auto dup = std::dynamic_pointer_cast<Group>(g->duplicate());
    ASSERT_TRUE(dup);
    ASSERT_EQ(2, dup->getChildCount());
    auto a2 = std::dynamic_pointer_cast<Leaf>(dup->getChild(0));
    auto inner2 = std::dynamic_pointer_cast<Group>(dup->getChild(1));
    ASSERT_TRUE(a2);
    ASSERT_TRUE(inner2);
    // The children are new objects attached to the new group, at both levels of the tree, while
    // the sources stay under their old parents.
    EXPECT_NE(a, a2);
    EXPECT_EQ(dup.get(), a2->getParent());
    ASSERT_EQ(1, inner2->getChildCount());
    EXPECT_NE(b, inner2->getChild(0));
    EXPECT_EQ(11, a2->getUserID());
    EXPECT_EQ(0.5f, a2->getAlphaFactor());
    EXPECT_EQ(6, a2->getScope());
    EXPECT_FALSE(a2->isRenderingEnabled());
    EXPECT_FALSE(a2->isPickingEnabled());
    EXPECT_FALSE(a2->isSkinnedMeshBone());
    // The copied leaf has an identity transform, although its source was moved to (4, 5, 6).
    expectTransform(Transform(), composite(*a2));
    // The sources keep their places.
    EXPECT_EQ(g.get(), a->getParent());
    EXPECT_EQ(inner.get(), b->getParent());
    EXPECT_EQ(2, g->getChildCount());

    // A duplicated child joins its source's group.
    auto extra = std::dynamic_pointer_cast<Node>(b->duplicate());
    ASSERT_EQ(2, inner->getChildCount());
    // The copy is appended behind its source. The outer group had no parent, so its duplicate
    // above stayed a root.
    EXPECT_EQ(extra, inner->getChild(1));
}

// --- World ---

TEST(WorldTest, CameraBackgroundReferencesAnimationAndDuplication) {
    auto world = std::make_shared<World>();
    EXPECT_EQ(nullptr, world->getActiveCamera());
    // The active camera can't be cleared with null, but the background can, as the end of this
    // test shows.
    EXPECT_THROW(world->setActiveCamera(nullptr), base::NullPointerException);
    auto camera = std::make_shared<TestCamera>();
    auto child = leaf();
    world->addChild(camera);
    world->addChild(child);
    world->setActiveCamera(camera);
    auto background = std::make_shared<TestBackground>();
    world->setBackground(background);
    background->addAnimationTrack(constant(AnimationTrack::ALPHA, 0.75f));
    child->addAnimationTrack(constant(AnimationTrack::ALPHA, 0.5f));
    // The background is not a child, so World has to pass the time on to it in addition to its
    // children.
    world->animate(1);
    EXPECT_EQ(Floats{0.75f}, background->applied);
    EXPECT_EQ(0.5f, child->getAlphaFactor());

    m3g::Object3D::References refs(4);
    ASSERT_EQ(4, world->getReferences(&refs));
    // The camera is listed twice: once as a child and once as the active camera, followed by the
    // background.
    EXPECT_EQ((m3g::Object3D::References{camera, child, camera, background}), refs);

    auto dup = std::dynamic_pointer_cast<World>(world->duplicate());
    ASSERT_TRUE(dup);
    // Children are copied, but the active camera and the background are shared. The duplicate's
    // active camera is therefore the source's camera and not the copy at its own index 0.
    EXPECT_EQ(camera, dup->getActiveCamera());
    EXPECT_EQ(background, dup->getBackground());
    EXPECT_EQ(2, dup->getChildCount());
    EXPECT_NE(camera, dup->getChild(0));

    world->setBackground(nullptr);
    EXPECT_EQ(nullptr, world->getBackground());
    // A null list asks for the count alone; without the background three of the four references
    // remain.
    EXPECT_EQ(3, world->getReferences(nullptr));
}

}  // namespace
