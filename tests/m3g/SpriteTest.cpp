/*
 * Checks Sprite3D: the sort key it hands to the render queue, its crop rectangle, and picking by
 * scale, alpha and depth. The sort tests call setupRender directly with a KeyQueue that records
 * what is inserted. The picking tests build a group with a default camera, whose ray starts in
 * front of the scene, and compare the hit that the group keeps in a RayIntersection. The helpers
 * image() and wall() make the smallest image and mesh that these tests need.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/Mesh.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Sprite3D.h"
#include "m3g/Transform.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

using m3g::Appearance;
using m3g::Image2D;
using m3g::Sprite3D;
using m3g::Transform;

namespace {

// Records what a node inserts instead of drawing it. The root has to be set before setupRender, as
// it tells the walk where it ends.
class KeyQueue final : public m3g::RenderQueue {
  public:
    m3g::Node* root = nullptr;
    std::vector<std::pair<int32_t, int32_t>> entries;  // submesh, key
    m3g::Node* getRoot() const override { return root; }
    void insert(m3g::Node*, int32_t submesh, int32_t key) override {
        entries.emplace_back(submesh, key);
    }
    void insertLight(m3g::Light*, const Transform&) override {}
};

std::shared_ptr<Image2D> image(int32_t format, int32_t w, int32_t h, uint8_t fill = 0) {
    // ALPHA and LUMINANCE get one byte per pixel and other formats four, RGB included, so a 4 by 4
    // alpha image has 16 bytes and an RGB one 64.
    const int32_t components = format == Image2D::ALPHA || format == Image2D::LUMINANCE ? 1 : 4;
    const std::vector<uint8_t> pixels(static_cast<size_t>(w * h * components), fill);
    return std::make_shared<Image2D>(format, w, h, std::span<const uint8_t>(pixels));
}

}  // namespace

TEST(SpriteTest, SortKeyAddsTwoToTheTwentyThird) {
    struct Case {
        int32_t layer;
        bool blended;
        int32_t key;
    };
    // The layer counts in steps of 2^25, blending adds 2^24 and being a sprite adds 2^23. Layer -1
    // with blending gives -33554432 + 16777216 + 8388608 = -8388608, still below the 8388608 of an
    // opaque sprite in layer 0, so the layer outweighs the rest.
    const Case cases[] = {
        {0, false, 1 << 23},
        {0, true, (1 << 24) + (1 << 23)},
        {2, false, 2 * (1 << 25) + (1 << 23)},
        {-1, true, -(1 << 25) + (1 << 24) + (1 << 23)},
    };
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: 0, 1, 4 and -1.
        SCOPED_TRACE(c.layer * 2 + c.blended);
        auto a = std::make_shared<Appearance>();
        a->setLayer(c.layer);
        if (c.blended) {
            auto mode = std::make_shared<m3g::CompositingMode>();
            mode->setBlending(m3g::CompositingMode::ALPHA);
            a->setCompositingMode(mode);
        }
        Sprite3D sprite(true, image(Image2D::RGB, 4, 4), a);
        KeyQueue queue;
        queue.root = &sprite;
        Transform t;
        t.postTranslate(0, 0, -3);
        sprite.setupRender(queue, nullptr, t);
        ASSERT_EQ(1u, queue.entries.size());
        EXPECT_EQ(0, queue.entries[0].first);
        EXPECT_EQ(c.key, queue.entries[0].second);
        // setupRender also stores the transform to the camera in the sprite, so it has to run
        // before this getter is of use.
        EXPECT_EQ(*t.getMatrix(), *sprite.getTransformToCamera().getMatrix());
    }
    // A sprite without an appearance is not drawn, so nothing reaches the queue.
    Sprite3D bare(false, image(Image2D::RGB, 4, 4), nullptr);
    KeyQueue queue;
    queue.root = &bare;
    bare.setupRender(queue, nullptr, Transform());
    EXPECT_TRUE(queue.entries.empty());
}

TEST(SpriteTest, CropFollowsTheImageAndMirrorsOnNegativeSizes) {
    Sprite3D sprite(false, image(Image2D::RGB, 512, 100), nullptr);
    // The crop starts as the image size but is capped at 256 on each axis: the width of 512 is cut
    // and the height of 100 kept.
    EXPECT_EQ(256, sprite.getCropWidth());
    EXPECT_EQ(100, sprite.getCropHeight());
    // A negative size mirrors the sprite along that axis, and the getter returns it with its sign.
    sprite.setCrop(3, 4, -16, 16);
    EXPECT_EQ(-16, sprite.getCropWidth());
    EXPECT_EQ(16, sprite.getCropHeight());
    const auto copy = std::dynamic_pointer_cast<Sprite3D>(sprite.duplicate());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(-16, copy->getCropWidth());
    EXPECT_EQ(4, copy->getCropY());
    // The image is shared by both sprites, while the crop values belong to each.
    EXPECT_EQ(sprite.getImage(), copy->getImage());
    EXPECT_FALSE(copy->isScaled());

    struct Case {
        const char* name;
        std::function<void()> call;
        // EXPECT_THROW needs its exception type at compile time, so this flag picks one of two
        // checks.
        bool nullRef;
    };
    const Case cases[] = {
        {"width 257", [&] { sprite.setCrop(0, 0, 257, 1); }, false},
        {"height -257", [&] { sprite.setCrop(0, 0, 1, -257); }, false},
        {"null image", [&] { sprite.setImage(nullptr); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nullRef) {
            EXPECT_THROW(c.call(), base::NullPointerException);
        } else {
            EXPECT_THROW(c.call(), base::IllegalArgumentException);
        }
        // A refused call must leave the earlier crop in place, whichever setter was used.
        EXPECT_EQ(3, sprite.getCropX());
        EXPECT_EQ(-16, sprite.getCropWidth());
    }
}

TEST(SpriteTest, AnimatedCropClampsAndFailsOnOddCounts) {
    Sprite3D sprite(true, image(Image2D::RGB, 8, 8), nullptr);
    // Animated values are rounded with halves going away from zero, 1.5 to 2 and -2.5 to -3, and
    // sizes are then held within 256 either way, so -300 becomes -256 where setCrop would throw.
    const float four[4] = {1.5f, -2.5f, -300, 7.4f};
    sprite.updateProperty(m3g::AnimationTrack::CROP, four);
    EXPECT_EQ(2, sprite.getCropX());
    EXPECT_EQ(-3, sprite.getCropY());
    EXPECT_EQ(-256, sprite.getCropWidth());
    EXPECT_EQ(7, sprite.getCropHeight());
    const float one[1] = {9};
    EXPECT_THROW(sprite.updateProperty(m3g::AnimationTrack::CROP, one),
                 base::IndexOutOfBoundsException);
    // The values are applied one at a time: x is already 9 when reading the missing y fails, and y
    // keeps its old value.
    EXPECT_EQ(9, sprite.getCropX());
    EXPECT_EQ(-3, sprite.getCropY());
}

TEST(SpriteTest, ScaledSpritesArePickedThroughACameraByAlpha) {
    struct Case {
        const char* name;
        bool scaled;
        int32_t format;
        uint8_t fill;
        float x;
        bool hit;
    };
    // The view spans -1 to 1, so x = 0.75 lands at 2 * 0.75 - 1 = 0.5, the very edge of the
    // unit-wide sprite, which still counts; 0.8 lands at 0.6 and misses. LUMINANCE has no alpha,
    // so its zero pixels can be hit, while an ALPHA pixel of 0 lets the ray through. Unscaled
    // sprites are not picked.
    const Case cases[] = {
        {"centre", true, Image2D::LUMINANCE, 0, 0.5f, true},
        {"right border", true, Image2D::LUMINANCE, 0, 0.75f, true},
        {"outside", true, Image2D::LUMINANCE, 0, 0.8f, false},
        {"transparent", true, Image2D::ALPHA, 0, 0.5f, false},
        {"opaque alpha", true, Image2D::ALPHA, 200, 0.5f, true},
        {"unscaled", false, Image2D::LUMINANCE, 0, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<m3g::Group>();
        auto camera = std::make_shared<m3g::Camera>();
        camera->setTranslation(0, 0, 0.5f);
        auto sprite = std::make_shared<Sprite3D>(c.scaled, image(c.format, 4, 4, c.fill),
                                                 std::make_shared<Appearance>());
        root->addChild(camera);
        root->addChild(sprite);
        m3g::RayIntersection ri;
        EXPECT_EQ(c.hit, root->pick(-1, c.x, 0.5f, camera.get(), &ri));
        // The details of the intersection are read just after a hit.
        if (c.hit) {
            EXPECT_EQ(sprite.get(), ri.getIntersected());
            // Parallel camera at z 0.5, near -1, far 1: the ray runs from z 1.5
            // to z -0.5 and meets the sprite at z 0 three quarters along.
            EXPECT_NEAR(0.75f, ri.getDistance(), 1e-5);
            EXPECT_EQ(c.x == 0.5f ? 0.5f : 0.75f, ri.getTextureS(0));
            EXPECT_EQ(0.5f, ri.getTextureT(0));
        }
    }
}

namespace {

// A triangle across the view at depth z, wide enough to cover the centre.
std::shared_ptr<m3g::Mesh> wall(float z) {
    auto positions = std::make_shared<m3g::VertexArray>(3, 3, 2);
    // The corners run counterclockwise as seen from +z, where the ray comes from, so the mesh
    // turns its front side to it.
    const std::vector<int16_t> corners{-40, -40, 0, 40, -40, 0, 0, 40, 0};
    positions->set(0, 3, std::optional<std::span<const int16_t>>(corners));
    auto vb = std::make_shared<m3g::VertexBuffer>();
    const float bias[3] = {0, 0, z};
    // Each position is scaled by 0.25 and then shifted by the bias: -40 and 40 become -10 and 10,
    // and the stored z of 0 becomes the wanted depth.
    vb->setPositions(positions, 0.25f, std::span<const float>(bias));
    // One strip of three vertices makes one triangle, with indices counted from vertex 0.
    const std::vector<int32_t> lengths{3};
    auto strip = std::make_shared<m3g::TriangleStripArray>(0, std::span<const int32_t>(lengths));
    return std::make_shared<m3g::Mesh>(vb, strip, std::make_shared<Appearance>());
}

}  // namespace

TEST(SpriteTest, PickingKeepsTheNearerOfASpriteAndAMesh) {
    struct Case {
        const char* name;
        float spriteZ;
        float meshZ;
        bool spriteWins;
        float distance;
    };
    // The camera sits at z 0.5 looking down -z; the ray runs from z 1.5 (t 0) to -0.5 (t 1).
    const Case cases[] = {
        {"sprite behind the mesh", 0, 0.25f, false, 0.625f},
        {"sprite before the mesh", 0.25f, 0, true, 0.625f},
        {"sprite nearer than the camera's depth 0", 1, -0.25f, true, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders of adding are tried, because the nearer hit must win whether it is found
        // first or second.
        for (bool meshFirst : {true, false}) {
            auto root = std::make_shared<m3g::Group>();
            auto camera = std::make_shared<m3g::Camera>();
            camera->setTranslation(0, 0, 0.5f);
            auto sprite = std::make_shared<Sprite3D>(true, image(Image2D::LUMINANCE, 4, 4),
                                                     std::make_shared<Appearance>());
            sprite->setTranslation(0, 0, c.spriteZ);
            auto mesh = wall(c.meshZ);
            root->addChild(camera);
            if (meshFirst) {
                root->addChild(mesh);
            }
            root->addChild(sprite);
            if (!meshFirst) {
                root->addChild(mesh);
            }
            m3g::RayIntersection ri;
            ASSERT_TRUE(root->pick(-1, 0.5f, 0.5f, camera.get(), &ri));
            // Sprite3D and Mesh pointers have no common type for the conditional, so one side is
            // cast to the base class.
            EXPECT_EQ(c.spriteWins ? static_cast<m3g::Node*>(sprite.get()) : mesh.get(),
                      ri.getIntersected());
            // The distance is (1.5 - z) / 2: a depth of 0.25 gives 0.625 and a depth of 1 gives
            // 0.25. The sprite at z 1 lies behind the camera's own position, yet past the start of
            // the ray, so it is hit before the mesh at 0.875.
            EXPECT_NEAR(c.distance, ri.getDistance(), 1e-5);
        }
    }
}
