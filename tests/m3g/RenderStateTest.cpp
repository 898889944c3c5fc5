/*
 * Exercises four render-state objects, for polygons, compositing, materials and fog, without
 * drawing anything. A test sets fields through setters or animated values, applies the object to a
 * FakeGL, and compares what that recorder holds with literal OpenGL values. Refusal tests then
 * read the getters to show that a throwing call changed nothing, and duplication tests move fields
 * off their defaults so that one left behind would show. A FakeGL keeps its state between calls,
 * so tests that apply twice to one recorder depend on the order of those calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "FakeGL.h"
#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"

using m3g::AnimationTrack;
using m3g::CompositingMode;
using m3g::Fog;
using m3g::GLApi;
using m3g::KeyframeSequence;
using m3g::Material;
using m3g::PolygonMode;
using m3gtest::FakeGL;

namespace {

using Floats = std::vector<float>;

// Each ordered comparison with NaN is false, so a check written as "below the minimum or above the
// maximum" would accept it. The refusal tests pass it beside ordinary out-of-range values for that
// reason.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Builds a track on a sequence of one keyframe whose value is never set. That is enough here,
// because the tests only ask whether an object accepts the track's property. The component count
// has to suit the property: 3 for the colours and 1 for the scalars below.
std::shared_ptr<AnimationTrack> track(int32_t property, int32_t components) {
    return std::make_shared<AnimationTrack>(
        std::make_shared<KeyframeSequence>(1, components, KeyframeSequence::LINEAR), property);
}

// --- PolygonMode ---

TEST(PolygonModeTest, SettersRefuseValuesOutsideTheirSetsAndKeepTheOldValue) {
    PolygonMode pm;
    // The defaults have to be read before the table runs, since its setters change this same
    // object.
    EXPECT_EQ(PolygonMode::CULL_BACK, pm.getCulling());
    EXPECT_EQ(PolygonMode::SHADE_SMOOTH, pm.getShading());
    EXPECT_EQ(PolygonMode::WINDING_CCW, pm.getWinding());
    EXPECT_FALSE(pm.isTwoSidedLightingEnabled());
    struct Case {
        // The setter and getter are wrapped in functions so that one loop can drive three
        // properties. They capture the mode by reference, so all rows work on the same object.
        std::function<void(int32_t)> set;
        std::function<int32_t()> get;
        std::vector<int32_t> good;
        std::vector<int32_t> bad;
    };
    // The values are plain numbers, which also pins the numeric value of the constants. The bad
    // ones are the direct neighbours of each set: shading accepts 164 and 165, so 163 and 166 are
    // tried.
    const Case cases[] = {
        {[&](int32_t v) { pm.setCulling(v); },
         [&] { return pm.getCulling(); },
         {160, 161, 162},
         {159, 163}},
        {[&](int32_t v) { pm.setShading(v); },
         [&] { return pm.getShading(); },
         {164, 165},
         {163, 166}},
        {[&](int32_t v) { pm.setWinding(v); },
         [&] { return pm.getWinding(); },
         {168, 169},
         {167, 170}},
    };
    for (const Case& c : cases) {
        for (int32_t v : c.good) {
            c.set(v);
            EXPECT_EQ(v, c.get());
        }
        // This is the last good value of the row, 162, 165 or 169, and each refused call must
        // leave it in place.
        const int32_t kept = c.get();
        for (int32_t v : c.bad) {
            EXPECT_THROW(c.set(v), base::IllegalArgumentException) << v;
            EXPECT_EQ(kept, c.get());
        }
    }
}

TEST(PolygonModeTest, ApplyTurnsEachFieldIntoItsOpenGLState) {
    // The first two lines of members are the input fields, and the last two are the OpenGL state
    // expected from them.
    struct Case {
        int32_t culling, shading, winding;
        bool twoSided, local, perspective;
        bool cullOn;
        int32_t cullFace, shade, front, hint;
    };
    // The second row changes every input of the first, so a field that apply ignored would fail in
    // one of the two. With CULL_NONE no face is expected, which the table writes as 0.
    const Case cases[] = {
        {PolygonMode::CULL_BACK, 165, 168, false, false, false, true, GLApi::BACK, GLApi::SMOOTH,
         GLApi::CCW, GLApi::FASTEST},
        {PolygonMode::CULL_FRONT, 164, 169, true, true, true, true, GLApi::FRONT, GLApi::FLAT,
         GLApi::CW, GLApi::NICEST},
        {PolygonMode::CULL_NONE, 165, 169, true, false, false, false, 0, GLApi::SMOOTH, GLApi::CW,
         GLApi::FASTEST},
    };
    for (const Case& c : cases) {
        PolygonMode pm;
        pm.setCulling(c.culling);
        pm.setShading(c.shading);
        pm.setWinding(c.winding);
        pm.setTwoSidedLightingEnable(c.twoSided);
        pm.setLocalCameraLightingEnable(c.local);
        pm.setPerspectiveCorrectionEnable(c.perspective);
        // A new recorder for each row keeps state left by one row from satisfying the checks of
        // the next.
        FakeGL gl;
        pm.apply(gl);
        // The fill mode is the same in all rows, as it depends on none of the fields being varied.
        EXPECT_EQ(GLApi::FILL, gl.polygonModes[GLApi::FRONT_AND_BACK]);
        EXPECT_EQ(c.cullOn, gl.isOn(GLApi::CULL_FACE)) << c.culling;
        EXPECT_EQ(c.cullFace, gl.cullFaceValue) << c.culling;
        EXPECT_EQ(c.shade, gl.shadeModelValue);
        EXPECT_EQ(c.front, gl.frontFaceValue);
        EXPECT_EQ(c.hint, gl.hints[GLApi::PERSPECTIVE_CORRECTION_HINT]);
        EXPECT_EQ(c.twoSided ? 1 : 0, gl.lightModel[GLApi::LIGHT_MODEL_TWO_SIDE]);
        EXPECT_EQ(c.local ? 1 : 0, gl.lightModel[GLApi::LIGHT_MODEL_LOCAL_VIEWER]);
    }
}

TEST(PolygonModeTest, DefaultsAreTheStateOfANewModeAndDuplicatesCopyEveryField) {
    // Two recorders are compared instead of listing values: the static applyDefaults must leave
    // the same state as applying a newly built mode. If a default in the class changes, both paths
    // have to change together.
    FakeGL fresh;
    PolygonMode().apply(fresh);
    FakeGL defaults;
    PolygonMode::applyDefaults(defaults);
    EXPECT_EQ(fresh.caps, defaults.caps);
    EXPECT_EQ(fresh.cullFaceValue, defaults.cullFaceValue);
    EXPECT_EQ(fresh.lightModel, defaults.lightModel);
    EXPECT_EQ(fresh.hints, defaults.hints);
    EXPECT_EQ(fresh.shadeModelValue, defaults.shadeModelValue);
    EXPECT_EQ(fresh.frontFaceValue, defaults.frontFaceValue);

    PolygonMode pm;
    // Culling, shading, winding and two-sided lighting all move away from the defaults checked in
    // the first test, so a duplicate that fell back to a default would differ from its source.
    pm.setCulling(PolygonMode::CULL_NONE);
    pm.setShading(PolygonMode::SHADE_FLAT);
    pm.setWinding(PolygonMode::WINDING_CW);
    pm.setTwoSidedLightingEnable(true);
    pm.setPerspectiveCorrectionEnable(true);
    pm.setLocalCameraLightingEnable(true);
    pm.setUserID(7);
    // The cast gives null if duplicate() returns some other type, and the ASSERT then ends the
    // test before the copy is dereferenced.
    auto copy = std::dynamic_pointer_cast<PolygonMode>(pm.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(7, copy->getUserID());
    // Applying both objects to separate recorders compares the fields through their effect. The
    // user ID has no OpenGL state, so it is checked through its getter above.
    FakeGL a;
    pm.apply(a);
    FakeGL b;
    copy->apply(b);
    EXPECT_EQ(a.caps, b.caps);
    EXPECT_EQ(a.lightModel, b.lightModel);
    EXPECT_EQ(a.hints, b.hints);
    EXPECT_EQ(a.shadeModelValue, b.shadeModelValue);
    EXPECT_EQ(a.frontFaceValue, b.frontFaceValue);
}

// --- CompositingMode ---

TEST(CompositingModeTest, BlendingFactorsPerModeAndPass) {
    struct Case {
        int32_t mode;
        bool colorPass, alphaPass;
        bool blendOn;
        int32_t src, dst;
    };
    // REPLACE turns blending off and expects -1 for both factors, which is no OpenGL factor. The
    // last row shows that an alpha-only ALPHA pass uses the same factors as the full pass; only
    // the colour-only pass swaps SRC_ALPHA for ONE.
    const Case cases[] = {
        {CompositingMode::REPLACE, true, true, false, -1, -1},
        {CompositingMode::ALPHA, true, true, true, GLApi::SRC_ALPHA, GLApi::ONE_MINUS_SRC_ALPHA},
        {CompositingMode::ALPHA_ADD, true, true, true, GLApi::SRC_ALPHA, GLApi::ONE},
        {CompositingMode::MODULATE, true, true, true, GLApi::DST_COLOR, GLApi::ZERO},
        {CompositingMode::MODULATE_X2, true, true, true, GLApi::DST_COLOR, GLApi::SRC_COLOR},
        // A colour-only sprite pass takes the source colour as it is.
        {CompositingMode::ALPHA, true, false, true, GLApi::ONE, GLApi::ONE_MINUS_SRC_ALPHA},
        {CompositingMode::MODULATE, true, false, true, GLApi::ONE, GLApi::ZERO},
        {CompositingMode::ALPHA, false, true, true, GLApi::SRC_ALPHA, GLApi::ONE_MINUS_SRC_ALPHA},
    };
    for (const Case& c : cases) {
        CompositingMode cm;
        cm.setBlending(c.mode);
        EXPECT_EQ(c.mode, cm.getBlending());
        FakeGL gl;
        cm.apply(gl, c.colorPass, c.alphaPass);
        EXPECT_EQ(c.blendOn, gl.isOn(GLApi::BLEND)) << c.mode;
        EXPECT_EQ(c.src, gl.blend.first) << c.mode << " " << c.colorPass << c.alphaPass;
        EXPECT_EQ(c.dst, gl.blend.second) << c.mode << " " << c.colorPass << c.alphaPass;
    }
}

TEST(CompositingModeTest, DepthAlphaTestMasksAndOffset) {
    CompositingMode cm;
    FakeGL gl;
    // The same recorder serves all the applies in this test, so each apply must overwrite what the
    // one before it left, such as LEQUAL becoming ALWAYS.
    cm.apply(gl, true, true);
    EXPECT_EQ(GLApi::LEQUAL, gl.depthFuncValue);
    EXPECT_TRUE(gl.depthMaskValue);
    EXPECT_EQ((std::array<bool, 4>{true, true, true, true}), gl.colorMaskValue);
    EXPECT_EQ(GLApi::GEQUAL, gl.alphaFuncValue);
    EXPECT_FALSE(gl.isOn(GLApi::ALPHA_TEST));
    // isSet and isOn are checked as a pair: together they tell a capability that was explicitly
    // switched off from one that was not touched at all.
    EXPECT_TRUE(gl.isSet(GLApi::POLYGON_OFFSET_FILL));
    EXPECT_FALSE(gl.isOn(GLApi::POLYGON_OFFSET_FILL));

    // Depth test off still writes depth: the function becomes ALWAYS.
    cm.setDepthTestEnable(false);
    // A threshold above 0 switches the alpha test on and becomes its reference value. At 0 with
    // GEQUAL every alpha would pass, so the test stays off, as checked above.
    cm.setAlphaThreshold(0.5f);
    // One non-zero part is enough to enable the polygon offset: here the factor is 0 and only the
    // units are -2.
    cm.setDepthOffset(0, -2);
    cm.setAlphaWriteEnable(false);
    cm.apply(gl, true, true);
    EXPECT_EQ(GLApi::ALWAYS, gl.depthFuncValue);
    EXPECT_TRUE(gl.depthMaskValue);
    EXPECT_TRUE(gl.isOn(GLApi::ALPHA_TEST));
    EXPECT_EQ(0.5f, gl.alphaRef);
    EXPECT_TRUE(gl.isOn(GLApi::POLYGON_OFFSET_FILL));
    EXPECT_EQ(std::make_pair(0.0f, -2.0f), gl.offset);
    EXPECT_EQ((std::array<bool, 4>{true, true, true, false}), gl.colorMaskValue);

    cm.setDepthWriteEnable(false);
    cm.setColorWriteEnable(false);
    // Alpha writing is turned back on so that the false alpha entry of the next mask can only come
    // from the pass argument. A channel is written when both the mode's flag and the pass allow
    // it: (true, false) gives no channel, (false, true) gives alpha alone.
    cm.setAlphaWriteEnable(true);
    cm.apply(gl, true, false);
    EXPECT_FALSE(gl.depthMaskValue);
    EXPECT_EQ((std::array<bool, 4>{false, false, false, false}), gl.colorMaskValue);
    cm.apply(gl, false, true);
    EXPECT_EQ((std::array<bool, 4>{false, false, false, true}), gl.colorMaskValue);
}

TEST(CompositingModeTest, RefusedArgumentsLeaveTheModeUnchanged) {
    CompositingMode cm;
    cm.setBlending(CompositingMode::ALPHA_ADD);
    cm.setAlphaThreshold(0.25f);
    // 63 and 69 lie just outside the blending constants, and 0 is far from them.
    for (int32_t mode : {63, 69, 0}) {
        EXPECT_THROW(cm.setBlending(mode), base::IllegalArgumentException) << mode;
    }
    for (float t : {-0.01f, 1.01f, NaN}) {
        EXPECT_THROW(cm.setAlphaThreshold(t), base::IllegalArgumentException) << t;
    }
    EXPECT_EQ(CompositingMode::ALPHA_ADD, cm.getBlending());
    EXPECT_EQ(0.25f, cm.getAlphaThreshold());
    // Both ends of the threshold range are accepted, and the depth offset has no range at all:
    // large values of either sign are stored as given.
    cm.setAlphaThreshold(1);
    cm.setAlphaThreshold(0);
    cm.setDepthOffset(-1e9f, 1e9f);
    EXPECT_EQ(-1e9f, cm.getDepthOffsetFactor());
    EXPECT_EQ(1e9f, cm.getDepthOffsetUnits());
}

TEST(CompositingModeTest, DuplicateCopiesEveryField) {
    CompositingMode cm;
    // The flags all end up false, the opposite of what a new mode applies. The factor 1.5 and the
    // units 2.5 differ, so swapping them in the copy would be noticed, and the fractions are exact
    // in binary, so plain equality works.
    cm.setBlending(CompositingMode::MODULATE_X2);
    cm.setAlphaThreshold(0.75f);
    cm.setDepthOffset(1.5f, 2.5f);
    cm.setDepthTestEnable(false);
    cm.setDepthWriteEnable(false);
    cm.setColorWriteEnable(false);
    cm.setAlphaWriteEnable(false);
    auto copy = std::dynamic_pointer_cast<CompositingMode>(cm.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(CompositingMode::MODULATE_X2, copy->getBlending());
    EXPECT_EQ(0.75f, copy->getAlphaThreshold());
    EXPECT_EQ(1.5f, copy->getDepthOffsetFactor());
    EXPECT_EQ(2.5f, copy->getDepthOffsetUnits());
    EXPECT_FALSE(copy->isDepthTestEnabled());
    EXPECT_FALSE(copy->isDepthWriteEnabled());
    EXPECT_FALSE(copy->isColorWriteEnabled());
    EXPECT_FALSE(copy->isAlphaWriteEnabled());
}

TEST(CompositingModeTest, DefaultsForEachPassCombination) {
    struct Case {
        bool colorPass, alphaPass, blendOn;
    };
    // Only the colour-only pass enables blending by default. Its factors ONE and ZERO give source
    // * 1 + destination * 0, the plain source colour, which is the same result as a pass without
    // blending.
    for (const Case c :
         {Case{true, true, false}, Case{true, false, true}, Case{false, true, false}}) {
        FakeGL gl;
        CompositingMode::applyDefaults(gl, c.colorPass, c.alphaPass);
        EXPECT_EQ(GLApi::LEQUAL, gl.depthFuncValue);
        EXPECT_TRUE(gl.depthMaskValue);
        EXPECT_EQ((std::array<bool, 4>{c.colorPass, c.colorPass, c.colorPass, c.alphaPass}),
                  gl.colorMaskValue);
        EXPECT_EQ(GLApi::GEQUAL, gl.alphaFuncValue);
        EXPECT_EQ(0.0f, gl.alphaRef);
        EXPECT_FALSE(gl.isOn(GLApi::ALPHA_TEST));
        EXPECT_TRUE(gl.isSet(GLApi::BLEND));
        EXPECT_EQ(c.blendOn, gl.isOn(GLApi::BLEND));
        if (c.blendOn) {
            EXPECT_EQ(std::make_pair(GLApi::ONE, GLApi::ZERO), gl.blend);
        }
        EXPECT_TRUE(gl.isSet(GLApi::POLYGON_OFFSET_FILL));
        EXPECT_FALSE(gl.isOn(GLApi::POLYGON_OFFSET_FILL));
    }
}

// --- Material ---

TEST(MaterialTest, SetColorStoresPerTargetAndOnlyDiffuseKeepsAlpha) {
    Material m;
    EXPECT_EQ(0x333333, m.getColor(Material::AMBIENT));
    EXPECT_EQ(static_cast<int32_t>(0xFFCCCCCCu), m.getColor(Material::DIFFUSE));
    EXPECT_EQ(0, m.getColor(Material::EMISSIVE));
    EXPECT_EQ(0, m.getColor(Material::SPECULAR));

    // One call can set several targets. From 0x80FF0000 the diffuse colour keeps the alpha byte
    // 0x80, while the ambient colour reads back as 0xFF0000.
    const auto color = static_cast<int32_t>(0x80FF0000u);
    m.setColor(Material::AMBIENT | Material::DIFFUSE, color);
    EXPECT_EQ(0xFF0000, m.getColor(Material::AMBIENT));
    EXPECT_EQ(color, m.getColor(Material::DIFFUSE));
    EXPECT_EQ(0, m.getColor(Material::EMISSIVE));
    m.setColor(Material::ALL_TARGET_MASK, static_cast<int32_t>(0x12345678u));
    EXPECT_EQ(0x345678, m.getColor(Material::SPECULAR));
    EXPECT_EQ(0x345678, m.getColor(Material::EMISSIVE));

    // An empty mask is refused, and so is a mask with a single unknown bit, even when its other
    // bits are valid. The refusal covers the whole call: AMBIENT | 512 names the ambient colour,
    // yet that still reads 0x345678 afterwards.
    for (int32_t target : {0, 1, Material::ALL_TARGET_MASK | 16384, Material::AMBIENT | 512}) {
        EXPECT_THROW(m.setColor(target, 0), base::IllegalArgumentException) << target;
    }
    EXPECT_EQ(0x345678, m.getColor(Material::AMBIENT));
    // Reading needs exactly one target, so combinations that setColor accepts are refused here.
    for (int32_t target :
         {0, Material::AMBIENT | Material::DIFFUSE, 1, Material::ALL_TARGET_MASK}) {
        EXPECT_THROW(m.getColor(target), base::IllegalArgumentException) << target;
    }
}

TEST(MaterialTest, ShininessRange) {
    Material m;
    // The bounds 0 and 128 are both legal. 64.5 is set last so that the final check can tell a
    // refused value from a stored one.
    m.setShininess(128);
    m.setShininess(0);
    m.setShininess(64.5f);
    for (float s : {-0.5f, 128.5f, NaN}) {
        EXPECT_THROW(m.setShininess(s), base::IllegalArgumentException) << s;
    }
    EXPECT_EQ(64.5f, m.getShininess());
}

TEST(MaterialTest, ApplyHandsEachColourToOpenGLWithTheAlphaFactorOnDiffuse) {
    Material m;
    m.setColor(Material::DIFFUSE, static_cast<int32_t>(0x80FF0033u));
    m.setColor(Material::EMISSIVE, 0x00FF00);
    m.setShininess(12);
    FakeGL gl;
    // The second argument scales the diffuse alpha only: 0x80 / 255 * 0.5 is about 0.251. The
    // other colours came from the setter or the defaults without alpha, so their fourth component
    // is 0.
    m.apply(gl, 0.5f);
    const auto at = [&](int32_t pname) { return gl.material[{GLApi::FRONT_AND_BACK, pname}]; };
    EXPECT_EQ((Floats{0x33 / 255.0f, 0x33 / 255.0f, 0x33 / 255.0f, 0}), at(GLApi::AMBIENT));
    const Floats diffuse = at(GLApi::DIFFUSE);
    ASSERT_EQ(4u, diffuse.size());
    EXPECT_FLOAT_EQ(1, diffuse[0]);
    EXPECT_FLOAT_EQ(0, diffuse[1]);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, diffuse[2]);
    EXPECT_FLOAT_EQ(0x80 / 255.0f * 0.5f, diffuse[3]);
    EXPECT_EQ((Floats{0, 1, 0, 0}), at(GLApi::EMISSION));
    EXPECT_EQ((Floats{0, 0, 0, 0}), at(GLApi::SPECULAR));
    EXPECT_EQ(Floats{12}, at(GLApi::SHININESS));
    EXPECT_TRUE(gl.isOn(GLApi::LIGHTING));
    EXPECT_FALSE(gl.isOn(GLApi::COLOR_MATERIAL));

    m.setVertexColorTrackingEnable(true);
    m.apply(gl, 1);
    EXPECT_TRUE(gl.isOn(GLApi::COLOR_MATERIAL));
    EXPECT_EQ(std::make_pair(GLApi::FRONT_AND_BACK, GLApi::AMBIENT_AND_DIFFUSE),
              gl.colorMaterialValue);

    // This runs on the recorder that has just had lighting and colour tracking switched on, so the
    // two checks prove that the defaults actively switch them off.
    Material::applyDefaults(gl);
    EXPECT_FALSE(gl.isOn(GLApi::COLOR_MATERIAL));
    EXPECT_FALSE(gl.isOn(GLApi::LIGHTING));
}

TEST(MaterialTest, AnimatedColoursAndShininess) {
    Material m;
    // An opaque animated ambient colour keeps its alpha byte for OpenGL only.
    m.updateProperty(AnimationTrack::AMBIENT_COLOR, Floats{1, 0, 0});
    // Three animated components count as opaque, so OpenGL gets an alpha of 1 below, while the
    // getter hides the alpha byte and returns 0xFF0000.
    EXPECT_EQ(0xFF0000, m.getColor(Material::AMBIENT));
    FakeGL gl;
    m.apply(gl, 1);
    EXPECT_EQ((Floats{1, 0, 0, 1}), (gl.material[{GLApi::FRONT_AND_BACK, GLApi::AMBIENT}]));

    m.setColor(Material::DIFFUSE, static_cast<int32_t>(0x40102030u));
    // The ALPHA property changes only the top byte of the diffuse colour: 0x40102030 becomes
    // 0xFF102030.
    m.updateProperty(AnimationTrack::ALPHA, Floats{1});
    EXPECT_EQ(static_cast<int32_t>(0xFF102030u), m.getColor(Material::DIFFUSE));
    // The fourth value, 0, is ignored for the diffuse colour. Its alpha belongs to the ALPHA
    // property and stays at 0xFF from the step before.
    m.updateProperty(AnimationTrack::DIFFUSE_COLOR, Floats{0, 0, 1, 0});
    EXPECT_EQ(static_cast<int32_t>(0xFF0000FFu), m.getColor(Material::DIFFUSE));
    // Animated values are clamped where the setter would throw: 200 becomes 128 and -3 becomes 0.
    m.updateProperty(AnimationTrack::SHININESS, Floats{200});
    EXPECT_EQ(128, m.getShininess());
    m.updateProperty(AnimationTrack::SHININESS, Floats{-3});
    EXPECT_EQ(0, m.getShininess());

    // Too few values for a property raise an index error, as with two components for a colour, and
    // a property that a material does not have raises a RuntimeException. The emissive colour is
    // still 0 afterwards, so a short array leaves no partial change.
    EXPECT_THROW(m.updateProperty(AnimationTrack::SHININESS, Floats{}),
                 base::IndexOutOfBoundsException);
    EXPECT_THROW(m.updateProperty(AnimationTrack::EMISSIVE_COLOR, Floats{1, 1}),
                 base::IndexOutOfBoundsException);
    EXPECT_THROW(m.updateProperty(AnimationTrack::COLOR, Floats{1, 1, 1}), base::RuntimeException);
    EXPECT_EQ(0, m.getColor(Material::EMISSIVE));

    m.addAnimationTrack(track(AnimationTrack::SPECULAR_COLOR, 3));
    EXPECT_THROW(m.addAnimationTrack(track(AnimationTrack::COLOR, 3)),
                 base::IllegalArgumentException);
}

TEST(MaterialTest, DuplicateCopiesEveryField) {
    Material m;
    m.setColor(Material::ALL_TARGET_MASK, static_cast<int32_t>(0x7F010203u));
    // An alpha of 0.5 is 127.5 in a byte and rounds up to 128. The getter would hide it for the
    // specular colour, so the test reads it from the copy's OpenGL state.
    m.updateProperty(AnimationTrack::SPECULAR_COLOR, Floats{0, 1, 0, 0.5f});
    m.setShininess(3);
    m.setVertexColorTrackingEnable(true);
    auto copy = std::dynamic_pointer_cast<Material>(m.duplicate());
    ASSERT_TRUE(copy);
    for (int32_t target : {Material::AMBIENT, Material::DIFFUSE, Material::EMISSIVE}) {
        EXPECT_EQ(m.getColor(target), copy->getColor(target));
    }
    EXPECT_EQ(3, copy->getShininess());
    EXPECT_TRUE(copy->isVertexColorTrackingEnabled());
    // The animated alpha of the specular colour went along too.
    FakeGL gl;
    copy->apply(gl, 1);
    EXPECT_FLOAT_EQ(128 / 255.0f, (gl.material[{GLApi::FRONT_AND_BACK, GLApi::SPECULAR}][3]));
}

// --- Fog ---

TEST(FogTest, SettersAndTheirRefusals) {
    Fog f;
    EXPECT_EQ(Fog::LINEAR, f.getMode());
    EXPECT_EQ(1.0f, f.getDensity());
    EXPECT_EQ(0.0f, f.getNearDistance());
    EXPECT_EQ(1.0f, f.getFarDistance());
    EXPECT_EQ(0, f.getColor());

    f.setMode(Fog::EXPONENTIAL);
    // 0 is the lowest legal density. The 2.5 that follows is the value that the refused calls must
    // leave alone.
    f.setDensity(0);
    f.setDensity(2.5f);
    for (int32_t mode : {79, 82}) {
        EXPECT_THROW(f.setMode(mode), base::IllegalArgumentException);
    }
    for (float d : {-0.001f, NaN}) {
        EXPECT_THROW(f.setDensity(d), base::IllegalArgumentException);
    }
    EXPECT_EQ(Fog::EXPONENTIAL, f.getMode());
    EXPECT_EQ(2.5f, f.getDensity());
    // The setter drops the top byte, so 0xAB123456 reads back as 0x123456.
    f.setColor(static_cast<int32_t>(0xAB123456u));
    EXPECT_EQ(0x123456, f.getColor());
    // The distances are not checked at all: near may lie beyond far, and either may be negative.
    f.setLinear(50, -10);
    EXPECT_EQ(50, f.getNearDistance());
    EXPECT_EQ(-10, f.getFarDistance());
}

TEST(FogTest, ApplyPerModeAndDefaults) {
    Fog f;
    f.setColor(0xFF8000);
    f.setLinear(2, 9);
    FakeGL gl;
    f.apply(gl);
    EXPECT_TRUE(gl.isOn(GLApi::FOG));
    EXPECT_EQ(Floats{GLApi::LINEAR}, gl.fog[GLApi::FOG_MODE]);
    EXPECT_EQ(Floats{2}, gl.fog[GLApi::FOG_START]);
    EXPECT_EQ(Floats{9}, gl.fog[GLApi::FOG_END]);
    EXPECT_EQ((Floats{1, 128 / 255.0f, 0, 0}), gl.fog[GLApi::FOG_COLOR]);
    // count() is used because operator[] would insert the missing key. Linear fog must send no
    // density, and exponential fog below must send no start distance.
    EXPECT_EQ(0u, gl.fog.count(GLApi::FOG_DENSITY));

    // A second recorder is needed here: the first already holds FOG_START from the linear fog, so
    // its absence could not be shown there.
    FakeGL exp;
    f.setMode(Fog::EXPONENTIAL);
    f.setDensity(0.25f);
    f.apply(exp);
    EXPECT_EQ(Floats{GLApi::EXP}, exp.fog[GLApi::FOG_MODE]);
    EXPECT_EQ(Floats{0.25f}, exp.fog[GLApi::FOG_DENSITY]);
    EXPECT_EQ(0u, exp.fog.count(GLApi::FOG_START));

    Fog::applyDefaults(exp);
    EXPECT_FALSE(exp.isOn(GLApi::FOG));
}

TEST(FogTest, AnimatedPropertiesAndDuplication) {
    Fog f;
    // Unlike the setter, animation stores an opaque alpha byte, and the fog's getter returns it:
    // blue reads back as 0xFF0000FF.
    f.updateProperty(AnimationTrack::COLOR, Floats{0, 0, 1});
    EXPECT_EQ(static_cast<int32_t>(0xFF0000FFu), f.getColor());
    // A negative animated density is clamped to 0, while the near and far distances below take
    // negative values unchanged.
    f.updateProperty(AnimationTrack::DENSITY, Floats{-4});
    EXPECT_EQ(0, f.getDensity());
    f.updateProperty(AnimationTrack::DENSITY, Floats{3});
    EXPECT_EQ(3, f.getDensity());
    f.updateProperty(AnimationTrack::NEAR_DISTANCE, Floats{-7});
    f.updateProperty(AnimationTrack::FAR_DISTANCE, Floats{-8});
    EXPECT_EQ(-7, f.getNearDistance());
    EXPECT_EQ(-8, f.getFarDistance());
    EXPECT_THROW(f.updateProperty(AnimationTrack::DENSITY, Floats{}),
                 base::IndexOutOfBoundsException);
    EXPECT_THROW(f.updateProperty(AnimationTrack::ALPHA, Floats{1}), base::RuntimeException);
    EXPECT_THROW(f.addAnimationTrack(track(AnimationTrack::ALPHA, 1)),
                 base::IllegalArgumentException);
    // This track is accepted and the ALPHA track before it is refused, so the count of 1 on the
    // copy confirms both.
    f.addAnimationTrack(track(AnimationTrack::FAR_DISTANCE, 1));

    // The mode leaves its LINEAR default so that the copy has something to prove.
    f.setMode(Fog::EXPONENTIAL);
    auto copy = std::dynamic_pointer_cast<Fog>(f.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<int32_t>(0xFF0000FFu), copy->getColor());
    EXPECT_EQ(3, copy->getDensity());
    EXPECT_EQ(-7, copy->getNearDistance());
    EXPECT_EQ(-8, copy->getFarDistance());
    EXPECT_EQ(Fog::EXPONENTIAL, copy->getMode());
    EXPECT_EQ(1, copy->getAnimationTrackCount());
    // Changing the copy's distances leaves the source's alone.
    copy->setLinear(1, 2);
    EXPECT_EQ(-7, f.getNearDistance());
}

}  // namespace
