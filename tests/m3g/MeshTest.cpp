/*
 * Tests plain, morphing and skinned meshes: how they are constructed, walked for rendering,
 * picked, duplicated and blended. Small helpers build position buffers with scale 1 and no bias,
 * so decoded positions equal the stored shorts and results can be worked out by hand. A recording
 * queue keeps what the render walk inserts, in order. In the blending tests weights or bones are
 * set first, morph then fills a separate buffer, and the test reads its vertices from there while
 * the base keeps its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "VecExpect.h"
#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Group.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Mesh.h"
#include "m3g/MorphingMesh.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Transform.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

using m3g::Appearance;
using m3g::Group;
using m3g::IndexBuffer;
using m3g::Mesh;
using m3g::MorphingMesh;
using m3g::Node;
using m3g::RayIntersection;
using m3g::SkinnedMesh;
using m3g::Transform;
using m3g::TriangleStripArray;
using m3g::Vec4f;
using m3g::VertexArray;
using m3g::VertexBuffer;
using m3gtest::expectVec;

namespace {

using Shorts = std::vector<int16_t>;
using Ibs = std::vector<std::shared_ptr<IndexBuffer>>;
using Apps = std::vector<std::shared_ptr<Appearance>>;
using Buffers = std::vector<std::shared_ptr<VertexBuffer>>;

// What one insert call received. The node pointer owns nothing, so an entry is good for as long as
// the test keeps its mesh alive.
struct Entry {
    Node* node;
    int32_t submesh;
    int32_t key;
};

// Keeps insertions in the order they arrive, which the walk tests compare. Lights are dropped, so
// entries cannot tell whether one was inserted.
class RecordingQueue final : public m3g::RenderQueue {
  public:
    // Set by a test to the top node of the walk; two skinning tests leave it null and walk a mesh
    // that has no parent.
    Node* root = nullptr;
    std::vector<Entry> entries;
    Node* getRoot() const override { return root; }
    void insert(Node* node, int32_t submesh, int32_t key) override {
        entries.push_back({node, submesh, key});
    }
    void insertLight(m3g::Light*, const Transform&) override {}
};

// The entry count is size / 3, so values must hold whole triples: nine shorts make three entries.
// The last constructor argument, 2, is the component size in bytes that goes with int16_t data.
std::shared_ptr<VertexArray> array3(const Shorts& values) {
    auto a = std::make_shared<VertexArray>(static_cast<int32_t>(values.size() / 3), 3, 2);
    a->set(0, a->getNumEntries(), std::optional<std::span<const int16_t>>(values));
    return a;
}

std::shared_ptr<VertexBuffer> buffer(const Shorts& positions) {
    auto vb = std::make_shared<VertexBuffer>();
    vb->setPositions(array3(positions), 1.0f, std::nullopt);
    return vb;
}

// Implicit strip over vertices first .. first + count - 1.
std::shared_ptr<TriangleStripArray> strip(int32_t first, int32_t count) {
    // One length means one strip; a count of 3 is a single triangle.
    const std::vector<int32_t> lengths{count};
    return std::make_shared<TriangleStripArray>(first, std::span<const int32_t>(lengths));
}

// Returns the position as the buffer decodes it, with scale and bias applied and w = 1, which is
// how the expected vectors are written.
Vec4f vertex(const VertexBuffer& vb, int32_t i) {
    Vec4f v;
    vb.getVertex(i, v);
    return v;
}

// Two triangles in the z = 0 plane, the second one nearer the camera at z = 1.
const Shorts kTwoTriangles{0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 2, 0, 1, 0, 2, 1};

}  // namespace

// Something missing raises a null pointer error, and an array of the wrong length an illegal
// argument error. A null entry inside the index array counts as missing.
TEST(MeshTest, ConstructionRefusesMissingOrShortArrays) {
    const auto vb = buffer(kTwoTriangles);
    const auto ib = strip(0, 3);
    const auto a = std::make_shared<Appearance>();
    struct Case {
        const char* name;
        // Holds the construction back until EXPECT_THROW calls it. The lambdas capture by
        // reference, so vb, ib and a have to outlive the table.
        std::function<void()> build;
        bool nullRef;
    };
    const Case cases[] = {
        {"no buffer", [&] { Mesh(nullptr, ib, a); }, true},
        {"no index buffer", [&] { Mesh(vb, nullptr, a); }, true},
        {"no index array", [&] { Mesh(vb, std::nullopt, std::nullopt); }, true},
        {"absent index entry",
         [&] {
             Ibs ibs{ib, nullptr};
             Mesh(vb, ibs, std::nullopt);
         },
         true},
        {"empty index array",
         [&] {
             Ibs ibs;
             Mesh(vb, ibs, std::nullopt);
         },
         false},
        {"short appearance array",
         [&] {
             Ibs ibs{ib, ib};
             // Two submeshes but one appearance: an array that is given must cover both, while
             // leaving it out altogether is allowed, as the mesh built after the loop shows.
             Apps as{a};
             Mesh(vb, ibs, Apps(as));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nullRef) {
            EXPECT_THROW(c.build(), base::NullPointerException);
        } else {
            EXPECT_THROW(c.build(), base::IllegalArgumentException);
        }
    }
    const Ibs ibs{ib, strip(3, 3)};
    // Without an appearance array the submeshes start with null appearances, so index 1 is valid
    // and gives null, whereas 2 and -1 lie outside the two submeshes.
    Mesh m(vb, ibs, std::nullopt);
    EXPECT_EQ(2, m.getSubmeshCount());
    EXPECT_EQ(nullptr, m.getAppearance(1));
    EXPECT_THROW(m.getAppearance(2), base::IndexOutOfBoundsException);
    EXPECT_THROW(m.setAppearance(-1, a), base::IndexOutOfBoundsException);
    EXPECT_THROW(m.getIndexBuffer(2), base::IndexOutOfBoundsException);
}

TEST(MeshTest, RenderWalkQueuesOnlySubmeshesWithAppearances) {
    auto a = std::make_shared<Appearance>();
    a->setLayer(2);
    const Ibs ibs{strip(0, 3), strip(3, 3)};
    // Submesh 1 has valid geometry; the null entry alone keeps it out of the queue.
    const Apps as{a, nullptr};
    auto mesh = std::make_shared<Mesh>(buffer(kTwoTriangles), ibs, as);
    RecordingQueue queue;
    queue.root = mesh.get();
    Transform t;
    t.postTranslate(1, 2, 3);
    mesh->setupRender(queue, nullptr, t);
    ASSERT_EQ(1u, queue.entries.size());
    EXPECT_EQ(mesh.get(), queue.entries[0].node);
    EXPECT_EQ(0, queue.entries[0].submesh);
    EXPECT_EQ(a->getSortKey(), queue.entries[0].key);
    // The lambda is there because transform changes its argument in place. The origin goes to (1,
    // 2, 3), so the transform handed to the walk was stored as the mesh's transform to the camera.
    expectVec(Vec4f(1, 2, 3, 1), [&] {
        Vec4f v(0, 0, 0, 1);
        mesh->getTransformToCamera().transform(v);
        return v;
    }());

    mesh->setRenderingEnable(false);
    // Cleared so that the empty queue below is the result of the second walk.
    queue.entries.clear();
    mesh->setupRender(queue, nullptr, t);
    EXPECT_TRUE(queue.entries.empty());
}

TEST(MeshTest, IndexPastTheVertexCountFailsBeforeAnythingIsQueued) {
    // Ten vertices; the second submesh reaches vertex 10.
    Shorts positions(30, 0);
    const auto a = std::make_shared<Appearance>();
    const Ibs ibs{strip(0, 3), strip(8, 3)};
    const Apps as{a, a};
    Mesh mesh(buffer(positions), ibs, as);
    RecordingQueue queue;
    queue.root = &mesh;
    Transform t;
    t.postTranslate(5, 0, 0);
    // Submesh 0 is valid, so an empty queue afterwards shows that the drawn submeshes are checked
    // before the first one is inserted.
    EXPECT_THROW(mesh.setupRender(queue, nullptr, t), base::IllegalStateException);
    EXPECT_TRUE(queue.entries.empty());
    // The origin stays at (0, 0, 0) instead of (5, 0, 0): a refused walk leaves the stored
    // transform alone too.
    expectVec(Vec4f(0, 0, 0, 1), [&] {
        Vec4f v(0, 0, 0, 1);
        mesh.getTransformToCamera().transform(v);
        return v;
    }());
    // Without an appearance the bad submesh is not drawn, so it is not checked.
    mesh.setAppearance(1, nullptr);
    mesh.setupRender(queue, nullptr, t);
    EXPECT_EQ(1u, queue.entries.size());
}

TEST(MeshTest, PickHitsOnlySubmeshesWithAppearancesAndBlendsTheNormal) {
    auto vb = buffer(kTwoTriangles);
    // Normals along x for vertex 0, along y for vertex 1 and z for vertex 2.
    vb->setNormals(array3({100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    auto texCoords = std::make_shared<VertexArray>(6, 2, 2);
    // Vertex 1 has (4, 0) and vertex 2 has (0, 8), so their weights of 0.25 give s = 0.25 * 4 = 1
    // and t = 0.25 * 8 = 2 at the hit.
    const Shorts st{0, 0, 4, 0, 0, 8, 0, 0, 0, 0, 0, 0};
    texCoords->set(0, 6, std::optional<std::span<const int16_t>>(st));
    vb->setTexCoords(0, texCoords, 1.0f, std::nullopt);
    const auto a = std::make_shared<Appearance>();
    const Ibs ibs{strip(0, 3), strip(3, 3)};
    const Apps as{a, nullptr};
    Mesh mesh(vb, ibs, as);

    // Down the z axis through (0.5, 0.5): the nearer second triangle has no appearance.
    const float ray[6] = {0.5f, 0.5f, 5, 0, 0, -1};
    RayIntersection ri;
    ri.initPick(&mesh, ray, 0, 0, nullptr);
    ASSERT_TRUE(mesh.rayIntersect(-1, ray, ri, Transform()));
    EXPECT_EQ(&mesh, ri.getIntersected());
    EXPECT_EQ(0, ri.getSubmeshIndex());
    EXPECT_NEAR(5, ri.getDistance(), 1e-5);
    // u = v = 0.25: weights 0.5, 0.25, 0.25 of (100,0,0), (0,100,0), (0,0,100).
    const float len = std::sqrt(50.0f * 50 + 25 * 25 + 25 * 25);
    EXPECT_NEAR(50 / len, ri.getNormalX(), 1e-5);
    EXPECT_NEAR(25 / len, ri.getNormalY(), 1e-5);
    EXPECT_NEAR(25 / len, ri.getNormalZ(), 1e-5);
    EXPECT_NEAR(1, ri.getTextureS(0), 1e-5);
    EXPECT_NEAR(2, ri.getTextureT(0), 1e-5);
    // No coordinates were set for unit 1, and reading it gives 0.
    EXPECT_NEAR(0, ri.getTextureS(1), 1e-5);

    // Moved by the node transform: the same ray now misses.
    Transform far;
    // The first triangle then covers x from 10 to 12, out of reach of a ray at x = 0.5.
    far.postTranslate(10, 0, 0);
    RayIntersection miss;
    miss.initPick(&mesh, ray, 0, 0, nullptr);
    EXPECT_FALSE(mesh.rayIntersect(-1, ray, miss, far));
    // A hit behind the origin is refused by the pick's own test.
    const float behind[6] = {0.5f, 0.5f, -5, 0, 0, -1};
    miss.initPick(&mesh, behind, 0, 0, nullptr);
    EXPECT_FALSE(mesh.rayIntersect(-1, behind, miss, Transform()));
}

TEST(MeshTest, ReferencesAndDuplicatesShareTheData) {
    const auto vb = buffer(kTwoTriangles);
    const auto a = std::make_shared<Appearance>();
    const Ibs ibs{strip(0, 3), strip(3, 3)};
    const Apps as{nullptr, a};
    auto mesh = std::make_shared<Mesh>(vb, ibs, as);
    mesh->setUserID(7);
    // Two calls: with null the number of references comes back, which sizes the vector for the
    // call that fills it.
    m3g::Object3D::References refs(static_cast<size_t>(mesh->getReferences(nullptr)));
    mesh->getReferences(&refs);
    // The order is vertex buffer, index buffers, appearances. The null appearance of submesh 0
    // takes no slot, so there are four entries.
    const m3g::Object3D::References expected{vb, ibs[0], ibs[1], a};
    EXPECT_EQ(expected, refs);

    auto group = std::make_shared<Group>();
    group->addChild(mesh);
    const auto copy = std::dynamic_pointer_cast<Mesh>(mesh->duplicate());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(7, copy->getUserID());
    // Compared by pointer: the copy is a new Mesh around the same buffers and appearances, so a
    // change made to one of those shows in both meshes.
    EXPECT_EQ(vb, copy->getVertexBuffer());
    EXPECT_EQ(ibs, copy->getIndexBuffers());
    EXPECT_EQ(as, copy->getAppearances());
    EXPECT_EQ(2, group->getChildCount());
}

namespace {

// Has a single target, so setWeights takes one weight, and its strip uses vertices 0 to 2, so both
// position lists need at least three vertices.
std::shared_ptr<MorphingMesh> morphing(const Shorts& base, const Shorts& target) {
    const Buffers targets{buffer(target)};
    return std::make_shared<MorphingMesh>(buffer(base), targets, strip(0, 3),
                                          std::make_shared<Appearance>());
}

}  // namespace

TEST(MeshTest, MorphBlendsBaseAndTargetWithoutTouchingTheBase) {
    const Shorts base{0, 0, 0, 10, 0, 0, 0, 10, 0};
    const Shorts target{2, 4, 6, 20, 0, 0, 0, 10, -10};
    struct Case {
        float weight;
        Vec4f vertex0;
        Vec4f vertex2;
    };
    // The results are base + weight * (target - base). For weight 2, the z of vertex 2 is 0 + 2 *
    // (-10 - 0) = -20. Weights below 0 or above 1 extrapolate and are not clamped.
    const Case cases[] = {
        {1, Vec4f(2, 4, 6, 1), Vec4f(0, 10, -10, 1)},
        {0.5f, Vec4f(1, 2, 3, 1), Vec4f(0, 10, -5, 1)},
        {2, Vec4f(4, 8, 12, 1), Vec4f(0, 10, -20, 1)},
        {-1, Vec4f(-2, -4, -6, 1), Vec4f(0, 10, 10, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        const auto mesh = morphing(base, target);
        const float w[1] = {c.weight};
        mesh->setWeights(w);
        mesh->morph();
        expectVec(c.vertex0, vertex(*mesh->getMorphedBuffer(), 0));
        expectVec(c.vertex2, vertex(*mesh->getMorphedBuffer(), 2));
        expectVec(Vec4f(0, 0, 0, 1), vertex(*mesh->getVertexBuffer(), 0));
    }
}

TEST(MeshTest, MorphWeightsTrackAndArgumentChecks) {
    const Buffers targets{buffer({2, 0, 0, 0, 0, 0, 0, 0, 0}), buffer({0, 4, 0, 0, 0, 0, 0, 0, 0})};
    MorphingMesh mesh(buffer(Shorts(9, 0)), targets, strip(0, 3), nullptr);
    EXPECT_EQ(2, mesh.getMorphTargetCount());
    EXPECT_THROW(mesh.getMorphTarget(2), base::IndexOutOfBoundsException);
    const float one[1] = {1};
    // Setting and reading the weights directly both refuse an array shorter than the two targets,
    // unlike updateProperty below, which accepts a single value.
    EXPECT_THROW(mesh.setWeights(one), base::IllegalArgumentException);
    float out1[1];
    EXPECT_THROW(mesh.getWeights(out1), base::IllegalArgumentException);

    const float both[2] = {0.5f, 0.5f};
    mesh.setWeights(both);
    EXPECT_TRUE(mesh.isCompatible(m3g::AnimationTrack(
        std::make_shared<m3g::KeyframeSequence>(1, 2, m3g::KeyframeSequence::LINEAR),
        m3g::AnimationTrack::MORPH_WEIGHTS)));
    // One component for two targets: the second weight drops to 0.
    const float half[1] = {0.5f};
    mesh.updateProperty(m3g::AnimationTrack::MORPH_WEIGHTS, half);
    // Filled with 9 so that a weight left unwritten cannot pass for the expected 0.
    float out[2] = {9, 9};
    mesh.getWeights(out);
    EXPECT_EQ(0.5f, out[0]);
    EXPECT_EQ(0.0f, out[1]);
    mesh.morph();
    // 0.5 * 2 = 1 in x. Had the second weight stayed at 0.5, y would be 0.5 * 4 = 2.
    expectVec(Vec4f(1, 0, 0, 1), vertex(*mesh.getMorphedBuffer(), 0));
}

TEST(MeshTest, MismatchedTargetsFailAtMorphAndLeaveTheBlend) {
    const auto base = buffer(Shorts(9, 0));
    auto colored = buffer(Shorts(9, 0));
    // Three entries for three vertices, so the colours themselves fit; what is refused is that the
    // base has none.
    auto colors = std::make_shared<VertexArray>(3, 3, 1);
    colored->setColors(colors);
    struct Case {
        const char* name;
        Buffers targets;
    };
    // Shorts(12, 0) makes four vertices against the base's three, so that buffer is refused both
    // as the sole target and as the second of two.
    const Case cases[] = {
        {"attribute the base lacks", {colored}},
        {"only some targets have it", {buffer(Shorts(9, 0)), buffer(Shorts(12, 0))}},
        {"array of another shape", {buffer(Shorts(12, 0))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Construction accepts mismatched targets, outside EXPECT_THROW; the arrays are compared
        // when morph runs.
        MorphingMesh mesh(base, c.targets, strip(0, 3), nullptr);
        EXPECT_THROW(mesh.morph(), base::IllegalStateException);
    }
    // Only some targets carrying normals is refused before the positions change.
    auto withNormals = buffer({3, 0, 0, 0, 0, 0, 0, 0, 0});
    withNormals->setNormals(array3(Shorts(9, 0)));
    auto baseWithNormals = buffer(Shorts(9, 0));
    baseWithNormals->setNormals(array3(Shorts(9, 0)));
    const Buffers targets{withNormals, buffer({3, 0, 0, 0, 0, 0, 0, 0, 0})};
    MorphingMesh mesh(baseWithNormals, targets, strip(0, 3), nullptr);
    // Weight 1 on the first target would move vertex 0 to x = 3, so reading 0 after the throw
    // shows that the positions were not blended.
    const float w[2] = {1, 0};
    mesh.setWeights(w);
    EXPECT_THROW(mesh.morph(), base::IllegalStateException);
    expectVec(Vec4f(0, 0, 0, 1), vertex(*mesh.getMorphedBuffer(), 0));
}

TEST(MeshTest, MorphBlendsTheDefaultColourPerChannel) {
    auto mesh = morphing(Shorts(9, 0), Shorts(9, 0));
    mesh->getVertexBuffer()->setDefaultColor(static_cast<int32_t>(0xFF000000u));
    mesh->getMorphTarget(0)->setDefaultColor(static_cast<int32_t>(0x00FF8040u));
    const float w[1] = {0.5f};
    mesh->setWeights(w);
    mesh->morph();
    // Channels are base + 0.5 * (target - base), cut to an integer: alpha and red are 127.5 and
    // become 0x7F, green is 128 / 2 = 0x40 and blue 64 / 2 = 0x20.
    EXPECT_EQ(static_cast<int32_t>(0x7F7F4020u), mesh->getMorphedBuffer()->getDefaultColor());
    // With weight 2, green is 2 * 128 = 256 and clamps to 255 as well, while blue is 2 * 64 = 128
    // and fits as 0x80.
    const float over[1] = {2};
    mesh->setWeights(over);
    mesh->morph();
    // Alpha 255 - 2 * 255 clamps to 0, red 2 * 255 to 255.
    EXPECT_EQ(static_cast<int32_t>(0x00FFFF80u), mesh->getMorphedBuffer()->getDefaultColor());
}

namespace {

// The three groups form a chain below the mesh, so moving bone1 carries bone2 along. They are kept
// as members so that a test can move a bone after the mesh has been built.
struct Skin {
    std::shared_ptr<Group> skeleton = std::make_shared<Group>();
    std::shared_ptr<Group> bone1 = std::make_shared<Group>();
    std::shared_ptr<Group> bone2 = std::make_shared<Group>();
    std::shared_ptr<SkinnedMesh> mesh;

    // Links the chain before the mesh takes the skeleton. The skeleton must have no parent at that
    // point, because the SkinnedMesh becomes its parent.
    explicit Skin(const std::shared_ptr<VertexBuffer>& vb) {
        skeleton->addChild(bone1);
        bone1->addChild(bone2);
        mesh = std::make_shared<SkinnedMesh>(vb, strip(0, 3), std::make_shared<Appearance>(),
                                             skeleton);
    }
};

}  // namespace

TEST(MeshTest, SkinnedVertexFollowsTwoBonesByWeight) {
    auto vb = buffer({10, 0, 0, 0, 10, 0, 0, 0, 10});
    Skin skin(vb);
    // Bone 2 sits at (0, 2, 0) inside bone 1 when bound.
    skin.bone2->setTranslation(0, 2, 0);
    // The arguments are bone, weight, first vertex and vertex count. The bone's pose at this call
    // is its rest pose, so bone2 has to be placed before it is bound; otherwise it would count as
    // moved by 10 instead of 8.
    skin.mesh->addTransform(skin.bone1, 1, 0, 2);
    skin.mesh->addTransform(skin.bone2, 3, 0, 1);
    // Bone 1 moves by (4, 0, 0) and carries bone 2, which moves by (0, 8, 0) more.
    skin.bone1->setTranslation(4, 0, 0);
    skin.bone2->setTranslation(0, 10, 0);
    skin.mesh->morph();
    const auto& drawn = *skin.mesh->getSkinnedBuffer();
    // Vertex 0 (10, 0, 0): bone 1 takes it to (14, 0, 0), bone 2 to (14, 8, 0);
    // 1/4 and 3/4 of the way: (14, 6, 0).
    expectVec(Vec4f(14, 6, 0, 1), vertex(drawn, 0));
    // Vertex 1 only follows bone 1.
    expectVec(Vec4f(4, 10, 0, 1), vertex(drawn, 1));
    // Vertex 2 is bound to no bone.
    expectVec(Vec4f(0, 0, 10, 1), vertex(drawn, 2));
    expectVec(Vec4f(10, 0, 0, 1), vertex(*vb, 0));
}

TEST(MeshTest, SkinnedNormalsTurnWithTheBone) {
    auto vb = buffer({1, 0, 0, 0, 1, 0, 0, 0, 1});
    // Vertex 0 points along x, vertices 1 and 2 along z. The binding covers vertex 0 alone, so
    // vertex 1 shows that an unbound normal passes through unchanged.
    vb->setNormals(array3({32767, 0, 0, 0, 0, 32767, 0, 0, 32767}));
    Skin skin(vb);
    skin.mesh->addTransform(skin.bone1, 5, 0, 1);
    skin.bone1->setOrientation(90, 0, 0, 1);
    skin.mesh->morph();
    Vec4f n;
    ASSERT_TRUE(skin.mesh->getSkinnedBuffer()->getNormalVertex(0, n));
    // A quarter turn about z takes x to y. The tolerance is one step of the 16-bit values, for
    // rounding.
    EXPECT_NEAR(0, n.x, 1);
    EXPECT_NEAR(32767, n.y, 1);
    ASSERT_TRUE(skin.mesh->getSkinnedBuffer()->getNormalVertex(1, n));
    EXPECT_NEAR(32767, n.z, 1);
}

TEST(MeshTest, LargeSkinnedPositionsAreDrawnWhereTheBonesPutThem) {
    auto vb = std::make_shared<VertexBuffer>();
    const float bias[3] = {1, 0, 0};
    vb->setPositions(array3({20000, 0, 0, 0, 0, 0, 0, 0, 0}), 1.0f, std::span<const float>(bias));
    Skin skin(vb);
    skin.mesh->addTransform(skin.bone1, 1, 0, 1);
    skin.bone1->setScale(4, 1, 1);
    skin.mesh->morph();
    // (20001, 0, 0) scaled by 4 does not fit 16 bits; drawn * transform must still give it.
    Vec4f v = vertex(*skin.mesh->getSkinnedBuffer(), 0);
    // Buffer and transform are checked together, so the test does not fix how the factor is split
    // between them. The tolerance of 80004 * 1e-4 is about 8 units.
    skin.mesh->getSkinnedTransform().transform(v);
    EXPECT_NEAR(80004, v.x, 80004 * 1e-4);
}

// A small position scale leaves little room: bones that carry vertices
// outside the base's range must not clamp them.
TEST(MeshTest, SkinnedPositionsBeyondTheBaseRangeKeepTheirPlace) {
    auto vb = std::make_shared<VertexBuffer>();
    constexpr float SCALE = 1e-4f;
    const float bias[3] = {0, 0, 0};
    // 30000 * 1e-4 = 3, and the largest short reaches just 3.2767 at this scale, so a bone that
    // moves vertices by 10 needs another scale or bias in the skinned buffer.
    vb->setPositions(array3({30000, 0, 0, -30000, 30000, 0, 0, -30000, 30000}), SCALE,
                     std::span<const float>(bias));
    Skin skin(vb);
    skin.mesh->addTransform(skin.bone1, 1, 0, 2);
    struct Case {
        float tx, ty;
    };
    // One mesh goes through the four poses, so the buffer's range has to follow each new pose. In
    // the last one x runs from -43 at vertex 1 to 0 at vertex 2.
    for (const Case c : {Case{0, 0}, Case{10, 0}, Case{0, -25}, Case{-40, 7}}) {
        SCOPED_TRACE(testing::Message() << c.tx << ", " << c.ty);
        skin.bone1->setTranslation(c.tx, c.ty, 0);
        RecordingQueue queue;
        skin.mesh->setupRender(queue, nullptr, Transform());
        skin.mesh->morph();
        const auto& drawn = *skin.mesh->getSkinnedBuffer();
        // Positions are held in 16 bits: a span of 43 divided into 65535 steps gives steps of
        // about 0.00066, which a tolerance of 0.002 leaves room for.
        const auto near = [](const Vec4f& expected, const Vec4f& v) {
            EXPECT_NEAR(expected.x, v.x, 2e-3);
            EXPECT_NEAR(expected.y, v.y, 2e-3);
            EXPECT_NEAR(expected.z, v.z, 2e-3);
        };
        near(Vec4f(3 + c.tx, c.ty, 0, 1), vertex(drawn, 0));
        near(Vec4f(-3 + c.tx, 3 + c.ty, 0, 1), vertex(drawn, 1));
        // The binding covers vertices 0 and 1, so vertex 2 keeps its base position in all poses.
        near(Vec4f(0, -3, 3, 1), vertex(drawn, 2));
        // Drawn as it is: no extra scale in the draw transform.
        Vec4f unit(1, 0, 0, 0);
        // With w = 0 a translation has no effect, so x shows the scale alone.
        skin.mesh->getSkinnedTransform().transform(unit);
        EXPECT_FLOAT_EQ(1, unit.x);
    }
}

TEST(MeshTest, SkinnedBufferFollowsANewBaseScaleAndBias) {
    auto vb = buffer({10, 0, 0, 0, 10, 0, 0, 0, 10});
    Skin skin(vb);
    skin.mesh->addTransform(skin.bone1, 1, 0, 1);
    skin.bone1->setTranslation(2, 0, 0);
    skin.mesh->morph();
    expectVec(Vec4f(12, 0, 0, 1), vertex(*skin.mesh->getSkinnedBuffer(), 0));
    // The base now decodes its positions with another scale and bias.
    const float bias[3] = {0, 0, 5};
    // The same position array is set again and just its scale and bias differ, so comparing the
    // arrays would not reveal the change.
    vb->setPositions(vb->getPositions(std::nullopt), 2.0f, std::span<const float>(bias));
    RecordingQueue queue;
    skin.mesh->setupRender(queue, nullptr, Transform());
    skin.mesh->morph();
    const auto& drawn = *skin.mesh->getSkinnedBuffer();
    // x is 10 * 2 + 2 = 22 with the bone's translation, and z is 0 * 2 + 5 = 5. Vertex 1 is
    // unbound and gets y = 10 * 2 = 20 with no shift.
    expectVec(Vec4f(22, 0, 5, 1), vertex(drawn, 0));
    expectVec(Vec4f(0, 20, 5, 1), vertex(drawn, 1));
}

TEST(MeshTest, AddTransformChecksArgumentsAndMarksBones) {
    Skin skin(buffer(Shorts(9, 0)));
    const auto outside = std::make_shared<Group>();
    struct Case {
        const char* name;
        std::shared_ptr<Node> bone;
        int32_t weight, first, count;
        int kind;  // 0 accepted, 1 null, 2 illegal argument, 3 index
    };
    // first + count may reach 65535: 65534 + 1 is accepted and 65535 + 1 is not. The range is not
    // compared with the buffer's three vertices at this stage.
    const Case cases[] = {
        {"last vertex 65534", skin.bone2, 1, 65534, 1, 0},
        {"past 65535", skin.bone2, 1, 65535, 1, 3},
        {"negative first", skin.bone2, 1, -1, 2, 3},
        {"null bone", nullptr, 1, 0, 1, 1},
        {"weight 0", skin.bone2, 0, 0, 1, 2},
        {"no vertices", skin.bone2, 1, 0, 0, 2},
        {"bone outside the skeleton", outside, 1, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto call = [&] { skin.mesh->addTransform(c.bone, c.weight, c.first, c.count); };
        switch (c.kind) {
            case 0:
                EXPECT_NO_THROW(call());
                break;
            case 1:
                EXPECT_THROW(call(), base::NullPointerException);
                break;
            case 2:
                EXPECT_THROW(call(), base::IllegalArgumentException);
                break;
            default:
                EXPECT_THROW(call(), base::IndexOutOfBoundsException);
                break;
        }
    }
    // The bone and the group holding it are marked, the skeleton root's mesh stops the walk.
    EXPECT_TRUE(skin.bone2->isSkinnedMeshBone());
    EXPECT_TRUE(skin.bone1->isSkinnedMeshBone());
    EXPECT_FALSE(skin.mesh->isSkinnedMeshBone());
    // A bone in use cannot be taken out of its group; the binding would be left with a node
    // outside the skeleton.
    EXPECT_THROW(skin.bone1->removeChild(skin.bone2), base::IllegalArgumentException);
    // The accepted binding reaches past the three vertices: skinning refuses it.
    EXPECT_THROW(skin.mesh->morph(), base::IllegalStateException);
}

TEST(MeshTest, SkeletonOwnershipWalkAndDuplication) {
    const auto vb = buffer(Shorts(9, 0));
    auto taken = std::make_shared<Group>();
    auto holder = std::make_shared<Group>();
    holder->addChild(taken);
    EXPECT_THROW(SkinnedMesh(vb, strip(0, 3), nullptr, nullptr), base::NullPointerException);
    // taken already hangs under holder, and a node has a single parent, so the mesh cannot adopt
    // it.
    EXPECT_THROW(SkinnedMesh(vb, strip(0, 3), nullptr, taken), base::IllegalArgumentException);

    Skin skin(vb);
    EXPECT_EQ(skin.mesh.get(), skin.skeleton->getParent());
    EXPECT_TRUE(skin.bone2->isChildOf(skin.mesh.get()));
    m3g::Object3D::References refs(static_cast<size_t>(skin.mesh->getReferences(nullptr)));
    skin.mesh->getReferences(&refs);
    // The skeleton comes after the other references of the mesh.
    EXPECT_EQ(skin.skeleton, refs.back());

    const auto copy = std::dynamic_pointer_cast<SkinnedMesh>(skin.mesh->duplicate());
    ASSERT_NE(nullptr, copy);
    // Unlike the buffers and appearances of a plain mesh, the skeleton is copied: it can have one
    // parent, so the original and the copy each need their own.
    EXPECT_NE(skin.skeleton, copy->getSkeleton());
    EXPECT_EQ(copy.get(), copy->getSkeleton()->getParent());
    EXPECT_EQ(skin.mesh.get(), skin.skeleton->getParent());
    // The one child is the counterpart of bone1, so the groups below the skeleton are copied along
    // with it.
    EXPECT_EQ(1, copy->getSkeleton()->getChildCount());
}

TEST(MeshTest, SkinnedRenderWalkEntersTheSkeletonAndClimbs) {
    Skin skin(buffer(Shorts(9, 0)));
    skin.skeleton->setTranslation(1, 0, 0);
    skin.bone1->setTranslation(0, 2, 0);
    auto attached =
        std::make_shared<Mesh>(buffer(Shorts(9, 0)), strip(0, 3), std::make_shared<Appearance>());
    skin.bone2->addChild(attached);
    auto top = std::make_shared<Group>();
    top->addChild(skin.mesh);
    skin.mesh->setTranslation(0, 0, 3);
    auto sibling =
        std::make_shared<Mesh>(buffer(Shorts(9, 0)), strip(0, 3), std::make_shared<Appearance>());
    top->addChild(sibling);

    RecordingQueue queue;
    // The walk starts at skin.mesh while the root is top, so after the mesh's own subtree it goes
    // up to top and across to sibling.
    queue.root = top.get();
    skin.mesh->setupRender(queue, nullptr, Transform());
    // Fatal, because three entries are read by index below. Groups and bones queue nothing, so the
    // three meshes account for the three entries.
    ASSERT_EQ(3u, queue.entries.size());
    EXPECT_EQ(skin.mesh.get(), queue.entries[0].node);
    EXPECT_EQ(attached.get(), queue.entries[1].node);
    EXPECT_EQ(sibling.get(), queue.entries[2].node);
    Vec4f origin(0, 0, 0, 1);
    attached->getTransformToCamera().transform(origin);
    // (1, 0, 0) from the skeleton plus (0, 2, 0) from bone1; bone2 adds nothing. The mesh's own
    // translation in z does not appear, since the transform passed in is already that of the mesh.
    expectVec(Vec4f(1, 2, 0, 1), origin);
    Vec4f s(0, 0, 0, 1);
    sibling->getTransformToCamera().transform(s);
    // Climbing from the mesh to top undoes the mesh's translation of (0, 0, 3), which puts top,
    // and with it sibling, at z = -3.
    expectVec(Vec4f(0, 0, -3, 1), s);
}
