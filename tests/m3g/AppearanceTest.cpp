#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "FakeGL.h"
#include "base/Errors.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/Image2D.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"
#include "m3g/Texture2D.h"
#include "m3g/VertexBuffer.h"

using m3g::Appearance;
using m3g::CompositingMode;
using m3g::Fog;
using m3g::GLApi;
using m3g::Image2D;
using m3g::Material;
using m3g::PolygonMode;
using m3g::Texture2D;
using m3g::VertexBuffer;
using m3gtest::FakeGL;

namespace {

std::shared_ptr<Texture2D> texture() {
    return std::make_shared<Texture2D>(std::make_shared<Image2D>(Image2D::RGB, 2, 2));
}

std::shared_ptr<CompositingMode> blending(int32_t mode) {
    auto cm = std::make_shared<CompositingMode>();
    cm->setBlending(mode);
    return cm;
}

// The key is the layer times 2^25, plus 2^24 when the blending is something other than REPLACE.
// Layer 2 with ALPHA gives 2^26 + 2^24. Half a layer step for blending keeps the layers apart: a
// blended object in layer -1 gets -2^24, still below the 0 of an opaque one in layer 0.
TEST(AppearanceTest, SortKeyFromLayerAndBlending) {
    struct Case {
        int32_t layer;
        int32_t blend;  // 0: no compositing mode
        int32_t key;
    };
    const Case cases[] = {
        {0, 0, 0},
        {2, CompositingMode::ALPHA, (1 << 26) + (1 << 24)},
        {-1, CompositingMode::REPLACE, -(1 << 25)},
        {-1, CompositingMode::MODULATE, -(1 << 25) + (1 << 24)},
        {63, CompositingMode::ALPHA_ADD, 63 * (1 << 25) + (1 << 24)},
        {-63, 0, -63 * (1 << 25)},
        {1, CompositingMode::REPLACE, 1 << 25},
    };
    for (const Case& c : cases) {
        Appearance a;
        a.setLayer(c.layer);
        // Leaving the mode out must give the same key as REPLACE.
        if (c.blend != 0) {
            a.setCompositingMode(blending(c.blend));
        }
        EXPECT_EQ(c.key, a.getSortKey()) << c.layer << " " << c.blend;
    }
}

// Both limits, 63 and -63, are accepted and the next values outside are refused. The layer read
// afterwards shows that a refused call changes nothing.
TEST(AppearanceTest, LayerAndTextureUnitRanges) {
    Appearance a;
    a.setLayer(63);
    a.setLayer(-63);
    for (int32_t layer : {64, -64}) {
        EXPECT_THROW(a.setLayer(layer), base::IndexOutOfBoundsException) << layer;
    }
    EXPECT_EQ(-63, a.getLayer());
    const auto t = texture();
    a.setTexture(1, t);
    // There are two units, 0 and 1, and both reading and setting check the index.
    for (int32_t unit : {-1, 2}) {
        EXPECT_THROW(a.setTexture(unit, t), base::IndexOutOfBoundsException);
        EXPECT_THROW(a.getTexture(unit), base::IndexOutOfBoundsException);
    }
    EXPECT_EQ(nullptr, a.getTexture(0));
    EXPECT_EQ(t, a.getTexture(1));
}

// Positions are needed even by an empty appearance. A material adds normals, and a texture adds
// the coordinates of its own unit, so unit 1 alone must not ask for those of unit 0.
TEST(AppearanceTest, VertexMaskFollowsMaterialAndTextures) {
    Appearance a;
    EXPECT_EQ(VertexBuffer::POSITION, a.getVertexMask());
    a.setTexture(1, texture());
    EXPECT_EQ(VertexBuffer::POSITION | VertexBuffer::TEXCOORD1, a.getVertexMask());
    a.setMaterial(std::make_shared<Material>());
    a.setTexture(0, texture());
    EXPECT_EQ(VertexBuffer::POSITION | VertexBuffer::NORMAL | VertexBuffer::TEXCOORD0 |
                  VertexBuffer::TEXCOORD1,
              a.getVertexMask());
}

TEST(AppearanceTest, ApplyLoadsDefaultsForAbsentComponents) {
    FakeGL gl;
    // Switched on beforehand, so finding them off later proves that apply turned them off and did
    // not just leave them alone.
    gl.enable(GLApi::FOG);
    gl.enable(GLApi::LIGHTING);
    gl.enable(GLApi::BLEND);
    gl.units[0].texturing = true;
    gl.units[1].texturing = true;
    Appearance a;
    a.apply(gl, 1);
    EXPECT_FALSE(gl.isOn(GLApi::FOG));
    EXPECT_FALSE(gl.isOn(GLApi::LIGHTING));
    EXPECT_FALSE(gl.isOn(GLApi::COLOR_MATERIAL));
    EXPECT_FALSE(gl.isOn(GLApi::BLEND));
    EXPECT_FALSE(gl.isOn(GLApi::ALPHA_TEST));
    EXPECT_EQ(GLApi::LEQUAL, gl.depthFuncValue);
    EXPECT_TRUE(gl.isOn(GLApi::CULL_FACE));
    EXPECT_EQ(GLApi::BACK, gl.cullFaceValue);
    EXPECT_FALSE(gl.units[0].texturing);
    EXPECT_FALSE(gl.units[1].texturing);
}

TEST(AppearanceTest, ApplyLoadsEachComponentAndTheTexturesPerUnit) {
    Appearance a;
    a.setCompositingMode(blending(CompositingMode::ALPHA));
    auto fog = std::make_shared<Fog>();
    fog->setMode(Fog::EXPONENTIAL);
    a.setFog(fog);
    auto pm = std::make_shared<PolygonMode>();
    pm->setCulling(PolygonMode::CULL_NONE);
    a.setPolygonMode(pm);
    auto material = std::make_shared<Material>();
    // Alpha is the top byte, here fully opaque, so the alpha loaded below is exactly the factor
    // given to apply: 1 * 0.25. The cast is needed because the literal does not fit a signed
    // 32-bit integer.
    material->setColor(Material::DIFFUSE, static_cast<int32_t>(0xFF000000u));
    a.setMaterial(material);
    a.setTexture(1, texture());
    FakeGL gl;
    a.apply(gl, 0.25f);
    EXPECT_TRUE(gl.isOn(GLApi::BLEND));
    EXPECT_EQ(std::make_pair(GLApi::SRC_ALPHA, GLApi::ONE_MINUS_SRC_ALPHA), gl.blend);
    EXPECT_TRUE(gl.isOn(GLApi::FOG));
    EXPECT_EQ(std::vector<float>{GLApi::EXP}, gl.fog[GLApi::FOG_MODE]);
    EXPECT_FALSE(gl.isOn(GLApi::CULL_FACE));
    EXPECT_TRUE(gl.isOn(GLApi::LIGHTING));
    // Element 3 is the alpha of the colour.
    EXPECT_EQ(0.25f, (gl.material[{GLApi::FRONT_AND_BACK, GLApi::DIFFUSE}][3]));
    EXPECT_FALSE(gl.units[0].texturing);
    EXPECT_TRUE(gl.units[1].texturing);
    EXPECT_EQ(1, gl.units[1].bound);
    EXPECT_EQ(1, gl.activeUnit);
}

// A sprite is drawn with separate writes for colour and alpha, chosen by the two flags: true,
// false opens the three colour channels, and false, true opens alpha alone. Material and polygon
// mode are set here to show that a sprite ignores them.
TEST(AppearanceTest, SpritePassesSetCompositingAndFogOnly) {
    Appearance a;
    a.setCompositingMode(blending(CompositingMode::ALPHA));
    a.setMaterial(std::make_shared<Material>());
    a.setPolygonMode(std::make_shared<PolygonMode>());
    a.setTexture(0, texture());
    FakeGL gl;
    gl.units[0].texturing = true;
    gl.units[1].texturing = true;
    a.applySprite(gl, true, false);
    // The source factor is ONE here, where apply loads SRC_ALPHA for the same ALPHA mode.
    EXPECT_EQ(std::make_pair(GLApi::ONE, GLApi::ONE_MINUS_SRC_ALPHA), gl.blend);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array<bool, 4>{true, true, true, false}), gl.colorMaskValue);
    EXPECT_FALSE(gl.isOn(GLApi::FOG));
    EXPECT_FALSE(gl.isSet(GLApi::LIGHTING));
    EXPECT_FALSE(gl.isSet(GLApi::CULL_FACE));
    EXPECT_FALSE(gl.units[0].texturing);
    EXPECT_FALSE(gl.units[1].texturing);
    // The appearance has a texture on unit 0, yet the sprite pass must not create a GL texture for
    // it.
    EXPECT_EQ(0, gl.namesMade);

    // Without a compositing mode the colour-only pass copies the source.
    Appearance plain;
    plain.applySprite(gl, true, false);
    EXPECT_TRUE(gl.isOn(GLApi::BLEND));
    EXPECT_EQ(std::make_pair(GLApi::ONE, GLApi::ZERO), gl.blend);
    // Runs on the same GL state, so blending left on by the pass before has to be switched off by
    // this one.
    plain.applySprite(gl, false, true);
    EXPECT_FALSE(gl.isOn(GLApi::BLEND));
    EXPECT_EQ((std::array<bool, 4>{false, false, false, true}), gl.colorMaskValue);
}

TEST(AppearanceTest, ReferencesDuplicationAndAnimation) {
    Appearance a;
    auto cm = blending(CompositingMode::ALPHA);
    auto pm = std::make_shared<PolygonMode>();
    auto fog = std::make_shared<Fog>();
    auto material = std::make_shared<Material>();
    auto t1 = texture();
    // The parts are set in the reverse of the order in which they are expected back, so the list
    // cannot simply follow the calls. Unit 0 stays empty and must not leave a null entry.
    a.setTexture(1, t1);
    a.setMaterial(material);
    a.setFog(fog);
    a.setPolygonMode(pm);
    a.setCompositingMode(cm);
    a.setLayer(3);
    m3g::Object3D::References refs(5);
    ASSERT_EQ(5, a.getReferences(&refs));
    EXPECT_EQ((m3g::Object3D::References{cm, pm, fog, material, t1}), refs);

    auto copy = std::dynamic_pointer_cast<Appearance>(a.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(cm, copy->getCompositingMode());
    EXPECT_EQ(material, copy->getMaterial());
    EXPECT_EQ(t1, copy->getTexture(1));
    EXPECT_EQ(3, copy->getLayer());
    // The copy has its own texture table.
    copy->setTexture(0, texture());
    // The parts themselves are shared with the copy, but putting a texture into the copy leaves
    // the original's unit empty.
    EXPECT_EQ(nullptr, a.getTexture(0));

    // With nothing to animate, the result stays valid forever.
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), Appearance().animate(0));
    // Animating the appearance animates its components.
    auto seq = std::make_shared<m3g::KeyframeSequence>(1, 3, m3g::KeyframeSequence::STEP);
    seq->setKeyframe(0, 0, std::vector<float>{0, 0, 1});
    seq->setDuration(10);
    auto track = std::make_shared<m3g::AnimationTrack>(seq, m3g::AnimationTrack::AMBIENT_COLOR);
    // A track without a controller contributes nothing, so the default one, active at all times
    // with weight 1, is needed for the colour to change.
    track->setController(std::make_shared<m3g::AnimationController>());
    material->addAnimationTrack(track);
    // Called on the appearance, although the track hangs on the material. The single key holds at
    // time 5, and its components 0, 0, 1 become 0x0000FF.
    a.animate(5);
    EXPECT_EQ(0x0000FF, material->getColor(Material::AMBIENT));
}

}  // namespace
