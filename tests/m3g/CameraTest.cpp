/*
 * Checks a camera's projection matrices, parameter checks, animated lens values, duplication and
 * the scene walk that starts from it. Expected matrices are worked out by hand and compared
 * element by element, while params reads back the four lens values. FakeGL receives the projection
 * in the test that applies it. For the walk, a small recording queue stands in for the renderer,
 * and the test then reads the camera-space transform left on the queued mesh.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "FakeGL.h"
#include "VecExpect.h"
#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Camera.h"
#include "m3g/Group.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Mesh.h"
#include "m3g/RenderQueue.h"
#include "m3g/Transform.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

using m3g::AnimationTrack;
using m3g::Camera;
using m3g::Transform;
using m3g::Vec4f;

namespace {

using Matrix = std::array<float, 16>;

// Column-major matrix with the listed (index, value) entries, the rest 0.
Matrix matrix(std::initializer_list<std::pair<int, float>> entries) {
    Matrix m{};
    for (const auto& [i, v] : entries) {
        m[static_cast<size_t>(i)] = v;
    }
    return m;
}

// Reads the matrix through the Transform overload of getProjection. That overload throws for a
// projection without depth, so the camera passed in has to be a valid one.
void expectMatrix(const Matrix& expected, const Camera& camera) {
    Transform t;
    camera.getProjection(&t);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected[i], (*t.getMatrix())[i], 1e-5) << "element " << i;
    }
}

// Returns field of view or height, then aspect ratio, near and far. For a generic camera the array
// would stay all zeros, because getProjection does not write to it then.
std::array<float, 4> params(const Camera& c) {
    std::array<float, 4> p{};
    c.getProjection(std::optional<std::span<float>>(p));
    return p;
}

}  // namespace

TEST(CameraTest, ProjectionsMatchHandComputedMatrices) {
    Camera camera;
    EXPECT_EQ(Camera::PARALLEL, camera.getProjection(nullptr));
    EXPECT_EQ((std::array<float, 4>{2, 1, -1, 1}), params(camera));
    // With height 2, near -1 and far 1 the scales are 2 / 2 = 1 and -2 / 2 = -1 and the depth
    // offset is 0, so the default only flips z.
    expectMatrix(matrix({{0, 1}, {5, 1}, {10, -1}, {15, 1}}), camera);

    camera.setParallel(4, 2, 1, 5);
    // 2 / (2 * 4), 2 / 4, -2 / 4, -(5 + 1) / 4
    expectMatrix(matrix({{0, 0.25f}, {5, 0.5f}, {10, -0.5f}, {14, -1.5f}, {15, 1}}), camera);

    camera.setPerspective(60, 1.5f, 1, 100);
    EXPECT_EQ(Camera::PERSPECTIVE, camera.getProjection(nullptr));
    // The cotangent of half the 60 degree angle, about 1.732. It scales y directly and x after
    // division by the aspect ratio. The depth terms are -(100 + 1) / 99 and -2 * 100 * 1 / 99.
    const float cot = 1 / std::tan(30 * 3.14159265358979f / 180);
    expectMatrix(
        matrix(
            {{0, cot / 1.5f}, {5, 1.7320508f}, {10, -101.0f / 99}, {11, -1}, {14, -200.0f / 99}}),
        camera);

    Transform generic;
    // Sixteen different values make a swapped or lost element show up in the comparison.
    const float rows[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    generic.set(rows);
    camera.setGeneric(&generic);
    EXPECT_EQ(Camera::GENERIC, camera.getProjection(nullptr));
    expectMatrix(*generic.getMatrix(), camera);
    // A generic camera leaves the parameters alone.
    std::array<float, 4> untouched{7, 7, 7, 7};
    camera.getProjection(std::optional<std::span<float>>(untouched));
    EXPECT_EQ((std::array<float, 4>{7, 7, 7, 7}), untouched);
    // ...but still refuses an array too short for them.
    std::array<float, 3> shortParams{};
    EXPECT_THROW(camera.getProjection(std::optional<std::span<float>>(shortParams)),
                 base::IllegalArgumentException);
}

TEST(CameraTest, RefusedSettersLeaveTheProjection) {
    struct Case {
        const char* name;
        std::function<void(Camera&)> call;
    };
    const Case cases[] = {
        {"fov 0", [](Camera& c) { c.setPerspective(0, 1, 1, 2); }},
        {"fov 180", [](Camera& c) { c.setPerspective(180, 1, 1, 2); }},
        {"aspect 0", [](Camera& c) { c.setPerspective(60, 0, 1, 2); }},
        {"near 0", [](Camera& c) { c.setPerspective(60, 1, 0, 2); }},
        {"far negative", [](Camera& c) { c.setPerspective(60, 1, 1, -2); }},
        {"height 0", [](Camera& c) { c.setParallel(0, 1, 1, 2); }},
        {"parallel aspect negative", [](Camera& c) { c.setParallel(1, -1, 1, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        // Near 0 is accepted for a parallel projection, while the table shows a perspective one
        // refusing it. The values differ from the defaults, so a setter that reset the camera
        // before throwing would be noticed.
        camera.setParallel(3, 1, 0, 4);
        EXPECT_THROW(c.call(camera), base::IllegalArgumentException);
        EXPECT_EQ(Camera::PARALLEL, camera.getProjection(nullptr));
        EXPECT_EQ((std::array<float, 4>{3, 1, 0, 4}), params(camera));
    }
    Camera camera;
    EXPECT_THROW(camera.setGeneric(nullptr), base::NullPointerException);
    std::array<float, 3> shortParams{};
    EXPECT_THROW(camera.getProjection(std::optional<std::span<float>>(shortParams)),
                 base::IllegalArgumentException);
    // Equal near and far distances pass the setter. The zero depth, a divisor in the matrix, is
    // reported only later, by isValid and by the getProjection overload that needs the matrix.
    camera.setParallel(1, 1, 2, 2);
    EXPECT_FALSE(camera.isValid());
    Transform t;
    EXPECT_THROW(camera.getProjection(&t), base::ArithmeticException);
}

// The setters throw on values out of range, but animation clamps them, and the limits depend on
// the projection type. In perspective 200 degrees becomes 180 and near -5 becomes 0.
TEST(CameraTest, AnimatedLensValuesAreClampedAndRebuildTheProjection) {
    Camera camera;
    camera.setPerspective(60, 1, 1, 3);
    const float fov[1] = {200};
    camera.updateProperty(AnimationTrack::FIELD_OF_VIEW, fov);
    EXPECT_EQ(180, params(camera)[0]);
    const float near[1] = {-5};
    camera.updateProperty(AnimationTrack::NEAR_DISTANCE, near);
    EXPECT_EQ(0, params(camera)[2]);
    const float fov90[1] = {90};
    camera.updateProperty(AnimationTrack::FIELD_OF_VIEW, fov90);
    // Near is still 0 from the step before and far is 3, so element 10 is -(3 + 0) / 3 = -1 and
    // element 14 is 0. The cotangent of 45 degrees gives the two ones.
    expectMatrix(matrix({{0, 1}, {5, 1}, {10, -1}, {11, -1}, {14, 0}}), camera);

    camera.setParallel(2, 1, -1, 1);
    camera.updateProperty(AnimationTrack::NEAR_DISTANCE, near);
    // A parallel projection may start behind the camera, so the same -5 is kept unclamped.
    EXPECT_EQ(-5, params(camera)[2]);
    // In parallel mode the FIELD_OF_VIEW track drives the height, which is clamped at 0.
    const float negativeHeight[1] = {-1};
    camera.updateProperty(AnimationTrack::FIELD_OF_VIEW, negativeHeight);
    EXPECT_EQ(0, params(camera)[0]);

    Transform generic;
    camera.setGeneric(&generic);
    // A generic matrix has no lens values to animate, so the update throws. Compatibility of a
    // track, checked next, does not depend on the current projection type.
    EXPECT_THROW(camera.updateProperty(AnimationTrack::FAR_DISTANCE, fov), base::RuntimeException);
    EXPECT_TRUE(camera.isCompatible(
        AnimationTrack(std::make_shared<m3g::KeyframeSequence>(1, 1, m3g::KeyframeSequence::LINEAR),
                       AnimationTrack::FIELD_OF_VIEW)));
}

TEST(CameraTest, AppliesItsProjectionAndDuplicates) {
    Camera camera;
    camera.setPerspective(90, 2, 1, 3);
    m3gtest::FakeGL gl;
    camera.applyProjection(gl);
    // The projection is loaded in projection mode, and the mode has to be back at MODELVIEW
    // afterwards so that later matrix loads do not overwrite it.
    EXPECT_EQ(m3g::GLApi::MODELVIEW, gl.matrixModeValue);
    Transform t;
    camera.getProjection(&t);
    EXPECT_EQ(*t.getMatrix(), gl.projectionMatrix);

    const auto copy = std::dynamic_pointer_cast<Camera>(camera.duplicate());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(Camera::PERSPECTIVE, copy->getProjection(nullptr));
    EXPECT_EQ(params(camera), params(*copy));
    // Changing the original after duplicating shows that the copy holds its own projection state.
    camera.setParallel(1, 1, 0, 1);
    EXPECT_EQ(Camera::PERSPECTIVE, copy->getProjection(nullptr));
}

namespace {

// Keeps the nodes in the order they are inserted and ignores their sort values and any lights. The
// pointers are borrowed, so the scene must outlive the queue.
class RecordingQueue final : public m3g::RenderQueue {
  public:
    m3g::Node* root = nullptr;
    std::vector<m3g::Node*> nodes;
    m3g::Node* getRoot() const override { return root; }
    void insert(m3g::Node* node, int32_t, int32_t) override { nodes.push_back(node); }
    void insertLight(m3g::Light*, const Transform&) override {}
};

}  // namespace

TEST(CameraTest, RenderWalkClimbsWithTheInverseCameraTransform) {
    auto vb = std::make_shared<m3g::VertexBuffer>();
    auto positions = std::make_shared<m3g::VertexArray>(3, 3, 2);
    vb->setPositions(positions, 1, std::nullopt);
    const std::vector<int32_t> lengths{3};
    auto mesh = std::make_shared<m3g::Mesh>(
        vb, std::make_shared<m3g::TriangleStripArray>(0, std::span<const int32_t>(lengths)),
        std::make_shared<m3g::Appearance>());
    auto camera = std::make_shared<Camera>();
    auto root = std::make_shared<m3g::Group>();
    root->addChild(mesh);
    root->addChild(camera);
    camera->setTranslation(0, 0, 10);
    mesh->setTranslation(1, 0, 0);

    // This camera is not part of the tree under the queue's root, so the walk queues nothing.
    Camera alone;
    RecordingQueue queue;
    queue.root = root.get();
    alone.setupRender(queue, nullptr, Transform());
    EXPECT_TRUE(queue.nodes.empty());

    camera->setupRender(queue, nullptr, Transform());
    ASSERT_EQ(1u, queue.nodes.size());
    // With w = 1 the translation applies. The mesh sits at x = 1 and the camera at z = 10, so the
    // mesh's origin seen from the camera is (1, 0, 0 - 10).
    Vec4f origin(0, 0, 0, 1);
    mesh->getTransformToCamera().transform(origin);
    m3gtest::expectVec(Vec4f(1, 0, -10, 1), origin);
}
