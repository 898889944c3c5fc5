/*
 * Checks the scene loader from two sides: a full scene whose decoded objects are compared value by
 * value, and broken byte arrays that must fail with a given exception. The suite fixture loads the
 * full scene once and shares the resulting roots between its tests, which find further objects by
 * user id from the World, the last root. The failure tests assemble their files with SceneWriter,
 * some of them with a byte or field changed afterwards, and compare what is thrown with a table.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "SampleScenes.h"
#include "base/Errors.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Light.h"
#include "m3g/Loader.h"
#include "m3g/Material.h"
#include "m3g/Mesh.h"
#include "m3g/MorphingMesh.h"
#include "m3g/PolygonMode.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Sprite3D.h"
#include "m3g/Texture2D.h"
#include "m3g/Transform.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"
#include "tools/scene-writer/SceneWriter.h"

using m3g::Loader;
using m3g::Object3D;
using scenewriter::SceneWriter;
using Body = SceneWriter::Body;

namespace {

// Offset 0 means the file starts at the vector's first byte; the tests that need another offset or
// an absent array call Loader::load themselves.
Loader::Objects loadBytes(const std::vector<int8_t>& file) {
    return Loader::load(std::span<const int8_t>(file), 0);
}

// The dynamic cast yields null for a null object or one of another class. EXPECT_NE records that
// failure but does not stop the test, so a caller that dereferences the result depends on the
// class being right.
template <class T>
std::shared_ptr<T> as(const std::shared_ptr<Object3D>& object) {
    auto typed = std::dynamic_pointer_cast<T>(object);
    EXPECT_NE(nullptr, typed);
    return typed;
}

// Shares one loaded scene between the tests of the suite, so a test that changed an object would
// change what later tests see. Objects are reached along two paths: find from the World for what
// it refers to, and an index into roots for what nothing refers to.
class EveryObjectTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Runs once before the suite's first test. The pointer lets the scene be built here and
        // destroyed in TearDownTestSuite instead of during static initialisation and exit.
        roots = new Loader::Objects(loadBytes(m3gtest::everyObjectScene()));
    }
    static void TearDownTestSuite() {
        delete roots;
        roots = nullptr;
    }

    // Depends on the World being the last root; the first test below pins that by checking seven
    // roots and user id 42 at the end.
    static std::shared_ptr<m3g::World> world() { return as<m3g::World>(roots->back()); }
    template <class T>
    static std::shared_ptr<T> byUserID(int32_t id) {
        // The search starts at the World, so this serves for objects the World reaches; the other
        // six roots are taken by index instead.
        return as<T>(world()->find(id));
    }
    static std::shared_ptr<m3g::Appearance> appearance() {
        // Several tests lean on mesh 29: its submesh 0 supplies this appearance, and its vertex
        // buffer is the one compared by identity with the morphing mesh's.
        return byUserID<m3g::Mesh>(29)->getAppearance(0);
    }
    static std::shared_ptr<m3g::VertexBuffer> vertexBuffer() {
        return byUserID<m3g::Mesh>(29)->getVertexBuffer();
    }

    static Loader::Objects* roots;
};

Loader::Objects* EveryObjectTest::roots = nullptr;

TEST_F(EveryObjectTest, RootsAreTheUnreferencedObjectsInFileOrder) {
    // Fatal, because the indices 0 to 5 below would read outside a shorter vector. An object that
    // another one refers to is no root, so a reference that was not resolved shows up here as a
    // changed count.
    ASSERT_EQ(7u, roots->size());
    const auto& r = *roots;
    EXPECT_EQ(m3g::Image2D::RGBA, as<m3g::Image2D>(r[0])->getFormat());
    EXPECT_TRUE(as<m3g::Image2D>(r[1])->isMutable());
    EXPECT_EQ(m3g::Fog::LINEAR, as<m3g::Fog>(r[2])->getMode());
    EXPECT_NE(nullptr, as<m3g::TriangleStripArray>(r[3]));
    EXPECT_NE(nullptr, as<m3g::TriangleStripArray>(r[4]));
    EXPECT_NE(nullptr, as<m3g::KeyframeSequence>(r[5]));
    EXPECT_EQ(42, world()->getUserID());
}

TEST_F(EveryObjectTest, ImagesKeepPixelsPaletteAndUserParameters) {
    auto image = as<m3g::Image2D>(world()->getBackground()->getImage());
    EXPECT_EQ(10, image->getUserID());
    EXPECT_EQ(2, image->getWidth());
    EXPECT_FALSE(image->isMutable());
    const auto pixels = image->getImage();
    // The returned range is copied into a vector so that EXPECT_EQ compares the length as well as
    // the content.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
              std::vector<uint8_t>(pixels.begin(), pixels.end()));
    // The cast is unchecked: userObject has to hold a Loader::UserParameters for it to be valid.
    // The map leads from a parameter id to raw bytes, so the text comes back as 'h' and 'i' with
    // no terminator.
    auto parameters = std::static_pointer_cast<Loader::UserParameters>(image->userObject);
    ASSERT_NE(nullptr, parameters);
    EXPECT_EQ((std::vector<int8_t>{'h', 'i'}), parameters->at(7));
    // Objects without parameters still get an empty map.
    EXPECT_TRUE(std::static_pointer_cast<Loader::UserParameters>(world()->userObject)->empty());

    auto palettised = as<m3g::Image2D>((*roots)[0]);
    const auto expanded = palettised->getImage();
    // getImage gives colours, not palette indices: the eight bytes are two RGBA pixels, (5, 6, 7,
    // 8) and (1, 2, 3, 4).
    EXPECT_EQ((std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}),
              std::vector<uint8_t>(expanded.begin(), expanded.end()));
    auto blank = as<m3g::Image2D>((*roots)[1]);
    EXPECT_EQ(m3g::Image2D::ALPHA, blank->getFormat());
    EXPECT_EQ(8, blank->getHeight());
}

TEST_F(EveryObjectTest, AppearanceAndItsComponents) {
    auto a = appearance();
    EXPECT_EQ(-2, a->getLayer());
    auto c = a->getCompositingMode();
    // The four flags alternate between false and true, so two neighbours read in the wrong order
    // would fail.
    EXPECT_FALSE(c->isDepthTestEnabled());
    EXPECT_TRUE(c->isDepthWriteEnabled());
    EXPECT_FALSE(c->isColorWriteEnabled());
    EXPECT_TRUE(c->isAlphaWriteEnabled());
    EXPECT_EQ(m3g::CompositingMode::ALPHA, c->getBlending());
    // 128 / 255 is about 0.502: the scale is 255, so 128 does not become exactly one half. The
    // quotient is rounded, hence the comparison within a few units in the last place.
    EXPECT_FLOAT_EQ(128.0f / 255.0f, c->getAlphaThreshold());
    EXPECT_EQ(1.5f, c->getDepthOffsetFactor());
    EXPECT_EQ(-2.0f, c->getDepthOffsetUnits());
    auto fog = a->getFog();
    EXPECT_EQ(0x445566, fog->getColor());
    EXPECT_EQ(m3g::Fog::EXPONENTIAL, fog->getMode());
    EXPECT_EQ(0.25f, fog->getDensity());
    // The exponential fog above is checked by its density; this second fog, a root of its own,
    // covers the two distances of the linear mode.
    auto linearFog = as<m3g::Fog>((*roots)[2]);
    EXPECT_EQ(1.0f, linearFog->getNearDistance());
    EXPECT_EQ(10.0f, linearFog->getFarDistance());
    auto p = a->getPolygonMode();
    EXPECT_EQ(m3g::PolygonMode::CULL_NONE, p->getCulling());
    EXPECT_EQ(m3g::PolygonMode::SHADE_FLAT, p->getShading());
    EXPECT_EQ(m3g::PolygonMode::WINDING_CW, p->getWinding());
    EXPECT_TRUE(p->isTwoSidedLightingEnabled());
    auto m = a->getMaterial();
    EXPECT_EQ(0x102030, m->getColor(m3g::Material::AMBIENT));
    // The literal 0x80405060 is above the largest int32_t and so is unsigned; the cast gives the
    // negative value with the same bits. The other colours have a zero top byte and need no cast.
    EXPECT_EQ(static_cast<int32_t>(0x80405060), m->getColor(m3g::Material::DIFFUSE));
    EXPECT_EQ(0x010203, m->getColor(m3g::Material::EMISSIVE));
    EXPECT_EQ(0x0A0B0C, m->getColor(m3g::Material::SPECULAR));
    EXPECT_EQ(20.0f, m->getShininess());
    EXPECT_TRUE(m->isVertexColorTrackingEnabled());
    auto t = a->getTexture(0);
    EXPECT_EQ(nullptr, a->getTexture(1));
    EXPECT_EQ(5, t->getUserID());
    EXPECT_EQ(0x112233, t->getBlendColor());
    EXPECT_EQ(m3g::Texture2D::FUNC_ADD, t->getBlending());
    EXPECT_EQ(m3g::Texture2D::WRAP_CLAMP, t->getWrappingS());
    EXPECT_EQ(m3g::Texture2D::WRAP_REPEAT, t->getWrappingT());
    EXPECT_TRUE(t->isMipmaped());
    float translation[3];
    t->getTranslation(translation);
    EXPECT_EQ(3.0f, translation[2]);
    float scale[3];
    t->getScale(scale);
    EXPECT_EQ(2.0f, scale[0]);
}

TEST_F(EveryObjectTest, VertexArraysDecodeRawAndDeltaValues) {
    auto vb = vertexBuffer();
    EXPECT_EQ(4, vb->getVertexCount());
    EXPECT_EQ(0x7F112233, vb->getDefaultColor());
    float scaleBias[4];
    auto positions = vb->getPositions(scaleBias);
    // Element 0 is the scale and elements 1 to 3 are the bias, so a stored x of 10 would stand for
    // 10 * 0.5 + 1 = 6.
    EXPECT_EQ((std::vector<float>{0.5f, 1, 2, 3}), std::vector<float>(scaleBias, scaleBias + 4));
    const auto shorts = positions->getShortValues();
    // DELTA_POSITIONS and DELTA_COLORS are compared with the values as read from the arrays, so
    // stored differences must have been added up by then.
    EXPECT_EQ(m3gtest::DELTA_POSITIONS, std::vector<int16_t>(shorts.begin(), shorts.end()));
    const auto colors = vb->getColors()->getByteValues();
    EXPECT_EQ(m3gtest::DELTA_COLORS, std::vector<int8_t>(colors.begin(), colors.end()));
    const auto normals = vb->getNormals()->getByteValues();
    // With three components per vertex, index 2 is the z of vertex 0 and index 9 the x of vertex
    // 3.
    EXPECT_EQ(127, normals[2]);
    EXPECT_EQ(-127, normals[9]);
    float texScaleBias[4];
    auto texCoords = vb->getTexCoords(0, texScaleBias);
    EXPECT_EQ(2, texCoords->getNumComponents());
    EXPECT_EQ(2.0f, texScaleBias[0]);
    EXPECT_EQ(0.5f, texScaleBias[1]);
    EXPECT_EQ(0.25f, texScaleBias[2]);
    // Four vertices of two components make eight values; index 7 is the last one, the second
    // coordinate of vertex 3.
    EXPECT_EQ(1, texCoords->getShortValues()[7]);
    EXPECT_EQ(nullptr, vb->getTexCoords(1, std::nullopt));
}

TEST_F(EveryObjectTest, TriangleStripsOfEveryEncoding) {
    using Draw = m3g::IndexBuffer::StripDraw;
    // The size check is not fatal, so at(0) matters: with no draws it throws and ends the test
    // instead of reading outside the vector.
    const auto strip = [](const std::shared_ptr<m3g::IndexBuffer>& ib) {
        auto draws = ib->draw();
        EXPECT_EQ(1u, draws.size());
        return draws.at(0);
    };
    // An implicit strip carries no index list, just a first vertex and a count: (1, 3) stands for
    // vertices 1, 2 and 3. Comparing the empty list too shows that the range was not expanded into
    // indices.
    const auto implicitly = [](int32_t first, int32_t count) { return Draw{first, count, {}}; };
    const auto expectDraw = [](const Draw& expected, const Draw& d) {
        EXPECT_EQ(expected.first, d.first);
        EXPECT_EQ(expected.count, d.count);
        EXPECT_EQ(expected.indices, d.indices);
    };
    auto mesh = byUserID<m3g::Mesh>(29);
    expectDraw(implicitly(1, 3), strip(mesh->getIndexBuffer(0)));
    expectDraw(implicitly(0, 4), strip(mesh->getIndexBuffer(1)));
    // Ids 31 and 34 are a MorphingMesh and a SkinnedMesh; the cast to Mesh accepts them because
    // both derive from it.
    expectDraw(implicitly(0, 3), strip(byUserID<m3g::Mesh>(31)->getIndexBuffer(0)));
    auto d = strip(byUserID<m3g::Mesh>(34)->getIndexBuffer(0));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3}), d.indices);
    // No other object refers to these two strips, so they are reached as roots. Their index
    // orders, one descending and one mixed, cannot be mistaken for an implicit range.
    EXPECT_EQ((std::vector<uint16_t>{3, 2, 1}), strip(as<m3g::IndexBuffer>((*roots)[3])).indices);
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1, 3}),
              strip(as<m3g::IndexBuffer>((*roots)[4])).indices);
}

TEST_F(EveryObjectTest, KeyframeSequencesOfEveryEncoding) {
    auto track = byUserID<m3g::Mesh>(29)->getAnimationTrack(0);
    EXPECT_EQ(m3g::AnimationTrack::TRANSLATION, track->getTargetProperty());
    auto linear = track->getKeyframeSequence();
    EXPECT_EQ(100, linear->getDuration());
    EXPECT_EQ(m3g::KeyframeSequence::CONSTANT, linear->getRepeatMode());
    // Reading keyframe 1 rather than 0 also shows that the step from one keyframe to the next has
    // the right width.
    EXPECT_EQ(50, linear->getKeyframeTime(1));
    const auto v = linear->getKeyframeValue(1);
    EXPECT_EQ((std::vector<float>{4, 5, 6}), std::vector<float>(v.begin(), v.end()));

    auto alpha = world()->getAnimationTrack(0);
    EXPECT_EQ(nullptr, alpha->getController());
    auto step = alpha->getKeyframeSequence();
    EXPECT_EQ(m3g::KeyframeSequence::LOOP, step->getRepeatMode());
    EXPECT_FLOAT_EQ(-1, step->getKeyframeValue(0)[0]);
    EXPECT_FLOAT_EQ(1, step->getKeyframeValue(1)[0]);
    EXPECT_EQ(20, step->getKeyframeTime(1));

    auto slerp = as<m3g::KeyframeSequence>((*roots)[5]);
    const auto q = slerp->getKeyframeValue(0);
    // (0, 0, 0, 1) is the identity rotation, with the scalar part last.
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), std::vector<float>(q.begin(), q.end()));

    auto controller = track->getController();
    EXPECT_EQ(2.0f, controller->getSpeed());
    EXPECT_EQ(0.5f, controller->getWeight());
    EXPECT_EQ(10, controller->getActiveIntervalStart());
    EXPECT_EQ(20, controller->getActiveIntervalEnd());
    // Sequence time 3 at world time 5, running at speed 2.
    EXPECT_EQ(7.0f, controller->getPosition(7));
}

TEST_F(EveryObjectTest, MeshesWithTheirSubmeshesTargetsAndBones) {
    auto mesh = byUserID<m3g::Mesh>(29);
    EXPECT_EQ(2, mesh->getSubmeshCount());
    EXPECT_EQ(nullptr, mesh->getAppearance(1));
    m3g::Vec4f p(1, 0, 0, 1);
    m3g::Transform c;
    mesh->getCompositeTransform(&c);
    // The point has w = 1, so the translation part of the composite transform acts on it too.
    // transform changes p in place.
    c.transform(p);
    EXPECT_NEAR(1.0f, p.x, 1e-5);
    EXPECT_NEAR(3.0f, p.y, 1e-5);

    auto morphing = byUserID<m3g::MorphingMesh>(31);
    EXPECT_EQ(1, morphing->getMorphTargetCount());
    float weights[1];
    morphing->getWeights(weights);
    EXPECT_EQ(0.25f, weights[0]);
    // Pointer equality: two meshes naming the same buffer in the file must end up with one shared
    // object, not two equal copies.
    EXPECT_EQ(vertexBuffer(), morphing->getVertexBuffer());

    auto skinned = byUserID<m3g::SkinnedMesh>(34);
    EXPECT_EQ(33, skinned->getSkeleton()->getUserID());
    auto bone = skinned->getSkeleton()->getChild(0);
    EXPECT_TRUE(bone->isSkinnedMeshBone());
    EXPECT_EQ(skinned.get(), skinned->getSkeleton()->getParent());
}

TEST_F(EveryObjectTest, CamerasLightBackgroundSpriteAndGroup) {
    auto perspective = byUserID<m3g::Camera>(35);
    EXPECT_EQ(perspective, world()->getActiveCamera());
    float params[4];
    // getProjection returns the kind and also fills the array: field of view, aspect ratio, near
    // and far for a perspective camera.
    EXPECT_EQ(m3g::Camera::PERSPECTIVE, perspective->getProjection(params));
    EXPECT_EQ((std::vector<float>{60, 1.5f, 1, 100}), std::vector<float>(params, params + 4));
    m3g::Transform generic;
    EXPECT_EQ(m3g::Camera::GENERIC, byUserID<m3g::Camera>(36)->getProjection(&generic));
    float rows[16];
    generic.get(rows);
    // The sixteen values run row by row: rows[1] is row 0, column 1 and rows[4] is row 1, column
    // 0. The different values, 2 and 5, would expose a transposed matrix.
    EXPECT_EQ(2.0f, rows[1]);
    EXPECT_EQ(5.0f, rows[4]);
    // Overwrites params, so the perspective values have to be compared before this call. A
    // parallel camera may have a negative near distance, here -5.
    EXPECT_EQ(m3g::Camera::PARALLEL, byUserID<m3g::Camera>(37)->getProjection(params));
    EXPECT_EQ(-5.0f, params[2]);

    auto light = byUserID<m3g::Light>(38);
    EXPECT_EQ(m3g::Light::SPOT, light->getMode());
    EXPECT_EQ(0xFFAA00, light->getColor());
    EXPECT_EQ(0.5f, light->getLinearAttenuation());
    EXPECT_EQ(0.25f, light->getQuadraticAttenuation());
    EXPECT_EQ(2.0f, light->getIntensity());
    EXPECT_EQ(30.0f, light->getSpotAngle());
    EXPECT_EQ(10.0f, light->getSpotExponent());
    EXPECT_FALSE(light->isRenderingEnabled());
    EXPECT_FALSE(light->isPickingEnabled());
    EXPECT_FLOAT_EQ(128.0f / 255.0f, light->getAlphaFactor());
    EXPECT_EQ(5, light->getScope());

    auto background = world()->getBackground();
    EXPECT_EQ(static_cast<int32_t>(0x80102030), background->getColor());
    EXPECT_EQ(m3g::Background::REPEAT, background->getImageModeX());
    EXPECT_EQ(m3g::Background::BORDER, background->getImageModeY());
    EXPECT_EQ(1, background->getCropX());
    EXPECT_EQ(2, background->getCropHeight());
    EXPECT_FALSE(background->isDepthClearEnabled());
    EXPECT_TRUE(background->isColorClearEnabled());

    auto sprite = byUserID<m3g::Sprite3D>(40);
    EXPECT_TRUE(sprite->isScaled());
    // The sign of a crop size must survive loading, so the width is compared as -2 and not as 2.
    EXPECT_EQ(-2, sprite->getCropWidth());
    EXPECT_EQ(appearance(), sprite->getAppearance());

    auto group = byUserID<m3g::Group>(41);
    EXPECT_EQ(8, group->getChildCount());
    EXPECT_EQ(world().get(), group->getParent());
    m3g::Transform t;
    group->getTransform(&t);
    t.get(rows);
    // Row 2, column 3 is the z translation of the group.
    EXPECT_EQ(6.0f, rows[11]);
}

TEST(LoaderTest, AWorldHoldingACameraIsTheOnlyRoot) {
    const auto roots = loadBytes(m3gtest::worldWithCamera());
    ASSERT_EQ(1u, roots.size());
    auto world = as<m3g::World>(roots[0]);
    // The World refers to the camera twice, as child 0 and as active camera. Both must lead to the
    // same object, and being referred to keeps the camera out of the roots.
    EXPECT_EQ(world->getChild(0), world->getActiveCamera());
}

TEST(LoaderTest, LoadsFromAnOffsetInsideTheArray) {
    const std::vector<int8_t> scene = m3gtest::worldWithCamera();
    std::vector<int8_t> padded{1, 2, 3};
    padded.insert(padded.end(), scene.begin(), scene.end());
    EXPECT_EQ(1u, Loader::load(std::span<const int8_t>(padded), 3).size());
    // Offset 4 starts one byte into the identifier, because three padding bytes precede the scene.
    // Any base::Exception will do in this loop; the two checks after it ask for an index error
    // when the offset is outside the array.
    for (int32_t offset : {-1, 4, static_cast<int32_t>(padded.size()) + 1}) {
        SCOPED_TRACE(offset);
        EXPECT_THROW(Loader::load(std::span<const int8_t>(padded), offset), base::Exception);
    }
    EXPECT_THROW(Loader::load(std::span<const int8_t>(padded), -1),
                 base::IndexOutOfBoundsException);
    EXPECT_THROW(Loader::load(std::span<const int8_t>(padded), 1000),
                 base::IndexOutOfBoundsException);
}

// What a failing load must raise.
enum class Kind { IO, ILLEGAL_ARGUMENT, INDEX, CLASS_CAST, NULL_POINTER };

// dynamic_cast on a pointer gives null instead of throwing, and it also accepts classes derived
// from the wanted one. The final return is reached for a value outside the enumeration.
bool isKind(const base::Exception& e, Kind kind) {
    switch (kind) {
        case Kind::IO:
            return dynamic_cast<const base::IOException*>(&e) != nullptr;
        case Kind::ILLEGAL_ARGUMENT:
            return dynamic_cast<const base::IllegalArgumentException*>(&e) != nullptr;
        case Kind::INDEX:
            return dynamic_cast<const base::IndexOutOfBoundsException*>(&e) != nullptr;
        case Kind::CLASS_CAST:
            return dynamic_cast<const base::ClassCastException*>(&e) != nullptr;
        case Kind::NULL_POINTER:
            return dynamic_cast<const base::NullPointerException*>(&e) != nullptr;
    }
    return false;
}

// A header section, then one section holding the objects.
std::vector<int8_t> sceneOf(std::initializer_list<std::pair<uint8_t, Body>> objects,
                            bool externalReferences = false) {
    // Object indices in a file count from 1 with the header first, so the first entry of objects
    // has index 2, and reference 0 is null. The failure table depends on that: a group in first
    // place that refers to 2 refers to itself.
    SceneWriter w;
    w.header(externalReferences);
    w.endSection();
    for (const auto& [type, body] : objects) {
        w.add(type, body);
    }
    return w.file();
}

// The count comes from the list's size, so the body stays consistent however bad the indices are,
// and a failure is about the reference itself.
Body groupWithChildren(std::initializer_list<uint32_t> children) {
    Body b;
    b.object3D().transformable().node().u32(static_cast<uint32_t>(children.size()));
    for (uint32_t c : children) {
        b.ref(c);
    }
    return b;
}

// A 1 by 1 mutable image: with the flag true, no palette and no pixels follow the size.
Body image2D() {
    return Body().object3D().byte(99).boolean(true).u32(1).u32(1);
}

// Each caller passes four values, one of them a float the loader must refuse. The other three are
// ordinary numbers, so the failure comes from that one alone.
Body cameraWithFloats(std::initializer_list<float> lens) {
    return Body().object3D().transformable().node().byte(49).floats(lens);
}

// Works on its own copy of the file, so the caller's scene stays as it was. at throws for an
// offset beyond the end, where operator[] would write outside the vector.
std::vector<int8_t> withByte(std::vector<int8_t> file, size_t at, uint8_t value) {
    file.at(at) = static_cast<int8_t>(value);
    return file;
}

// One file with the exception it must raise. An empty message means that the kind alone is
// compared.
struct FailureCase {
    const char* name;
    std::vector<int8_t> file;
    Kind kind;
    std::string message;
};

TEST(LoaderTest, MalformedFilesFailWithTheirMessages) {
    SceneWriter compressedHeader;
    compressedHeader.header();
    compressedHeader.endSection(SceneWriter::Compression::ZLIB);

    SceneWriter version2;
    // Written by hand as object type 0 because the version bytes, 2 and 0, come first in the
    // header body. A flag, two UInt32 and a string follow.
    const Body future = Body().byte(2).byte(0).boolean(false).u32(0).u32(0).string("");
    version2.addRaw(0, future.bytes(), static_cast<uint32_t>(future.bytes().size()));

    SceneWriter headerLater;
    headerLater.header();
    headerLater.endSection();
    headerLater.header();

    SceneWriter shortObject;
    shortObject.header();
    shortObject.endSection();
    const Body group = groupWithChildren({});
    // The stated length is one less than the body, so reading the group takes one byte more than
    // its framing allows.
    shortObject.addRaw(9, group.bytes(), static_cast<uint32_t>(group.bytes().size() - 1));

    SceneWriter longObject;
    longObject.header();
    longObject.endSection();
    Body padded = groupWithChildren({});
    padded.byte(0);
    // The extra byte is counted in the length but belongs to no field of a group, so reading ends
    // one byte before the stated end.
    longObject.addRaw(9, padded.bytes(), static_cast<uint32_t>(padded.bytes().size()));

    SceneWriter pastSection;
    pastSection.header();
    pastSection.endSection();
    // 1000 is far more than the bytes that follow, so the object would end outside its section,
    // and the error must name the section rather than the object.
    pastSection.addRaw(9, group.bytes(), 1000);

    SceneWriter noExternal;
    // The header announces external references, yet both later sections hold just a group.
    noExternal.header(true);
    noExternal.endSection();
    noExternal.add(9, groupWithChildren({}));
    noExternal.endSection();
    noExternal.add(9, groupWithChildren({}));

    // Cut at a section boundary: nothing but the header's total size tells.
    SceneWriter twoSections;
    twoSections.header();
    twoSections.endSection();
    twoSections.add(9, groupWithChildren({}));
    const std::vector<int8_t> whole = twoSections.file();
    // Twelve bytes are the identifier alone, so there is no section to read a header from.
    const std::vector<int8_t> identifierOnly(whole.begin(), whole.begin() + 12);
    const std::vector<int8_t> headerOnly(
        whole.begin(), whole.begin() + static_cast<ptrdiff_t>(twoSections.sectionEnds().at(0)));
    SceneWriter headerless;
    headerless.add(9, groupWithChildren({}));

    SceneWriter referenceInHeader;
    referenceInHeader.header(true);
    // No endSection comes between the header and this reference, so both land in section 0.
    referenceInHeader.add(255, Body().string("/other.m3g"));

    std::vector<uint8_t> objects = SceneWriter::object(9, groupWithChildren({}));
    // Calling section directly lets the scheme and the stated length be chosen freely: here scheme
    // 0 with a length one too large, on the next line scheme 2 with the right length.
    std::vector<uint8_t> lengthMismatch = SceneWriter::section(0, objects, 1 + objects.size());
    std::vector<uint8_t> unknownScheme = SceneWriter::section(2, objects, objects.size());

    const std::vector<int8_t> camera = m3gtest::worldWithCamera();
    // The camera's projection byte comes after the identifier, the header
    // section and the camera's framing, object part and transformable and node parts.
    const size_t headerSection = 13 + 5 + 2 + 1 + 8 + 12;
    // 12 + 41 + 9 + 5 = 67 is the first body byte of the section's first object, where its user id
    // starts. The case that writes at 67 + 3 = 70 changes the id's top byte: the lengths still
    // agree, and the checksum has to give the change away.
    const size_t cameraBody = 12 + headerSection + 9 + 5;

    const float nan = std::nanf("");
    // 1e-40 is below the smallest normal float, about 1.18e-38, so it is stored as a subnormal.
    const float subnormal = 1e-40f;
    const std::string null = "[null].";
    // Rows are arranged so that the intended check is the one to fire: the wrong-class row puts a
    // valid image at index 2 before the group that refers to it, and the three-textures row uses
    // null references so that the count itself is refused.
    const FailureCase cases[] = {
        {"neither identifier", std::vector<int8_t>(20, 'x'), Kind::IO, "File not recognized."},
        {"compressed header", compressedHeader.file(), Kind::IO, "Compressed header " + null},
        {"uncompressed length differs", SceneWriter::afterHeader(lengthMismatch), Kind::IO,
         "Section length mismatch " + null},
        {"unknown scheme", SceneWriter::afterHeader(unknownScheme), Kind::IO,
         "Unrecognized compression scheme " + null},
        {"flipped byte in an object", withByte(camera, cameraBody + 3, 0x7F), Kind::IO,
         "Checksum is wrong " + null},
        {"header in section 1", headerLater.file(), Kind::IO, "Header in wrong section " + null},
        {"version 2.0", version2.file(), Kind::IO, "Invalid file version " + null},
        {"object shorter than stated", shortObject.file(), Kind::IO,
         "Object length mismatch " + null},
        {"object longer than read", longObject.file(), Kind::IO, "Object length mismatch " + null},
        {"object past its section", pastSection.file(), Kind::IO,
         "Section length mismatch " + null},
        {"unknown object type", sceneOf({{23, Body()}}), Kind::IO,
         "Unrecognized object type 23 " + null},
        {"reference to index 1", sceneOf({{9, groupWithChildren({1})}}), Kind::ILLEGAL_ARGUMENT,
         "Invalid reference index " + null},
        {"reference to itself", sceneOf({{9, groupWithChildren({2})}}), Kind::ILLEGAL_ARGUMENT,
         "Invalid reference index " + null},
        {"reference past every object", sceneOf({{9, groupWithChildren({0xFFFFFFFF})}}),
         Kind::ILLEGAL_ARGUMENT, "Invalid reference index " + null},
        {"reference of the wrong class", sceneOf({{10, image2D()}, {9, groupWithChildren({2})}}),
         Kind::CLASS_CAST, "Invalid reference type " + null},
        {"projection 51",
         sceneOf({{5, Body().object3D().transformable().node().byte(51).floats({1, 1, 1, 1})}}),
         Kind::IO, "Projection type not recognized: 51" + null},
        {"keyframe encoding 3",
         sceneOf(
             {{19,
               Body().object3D().byte(176).byte(192).byte(3).u32(10).u32(0).u32(0).u32(1).u32(1)}}),
         Kind::IO, "Encoding not recognized: 3" + null},
        {"strip encoding 3", sceneOf({{11, Body().object3D().byte(3)}}), Kind::ILLEGAL_ARGUMENT,
         "Invalid TriangleStripArray encoding " + null},
        {"vertex array encoding 2",
         sceneOf({{20, Body().object3D().byte(1).byte(2).byte(2).u16(1).raw({0, 0})}}),
         Kind::ILLEGAL_ARGUMENT, "Invalid VertexArray encoding " + null},
        {"cut to its identifier", identifierOnly, Kind::IO, "No header object " + null},
        {"cut after the header section", headerOnly, Kind::IO,
         "File shorter than its header states " + null},
        {"no header object", headerless.file(), Kind::IO, "No header object " + null},
        {"external reference in section 0", referenceInHeader.file(), Kind::IO,
         "External reference in wrong section " + null},
        {"external reference in a self-contained file",
         sceneOf({{255, Body().string("/other.m3g")}}), Kind::IO,
         "External links in self contained file " + null},
        {"external references announced but absent", noExternal.file(), Kind::IO,
         "No external sections " + null},
        {"relative reference from bytes", sceneOf({{255, Body().string("other.m3g")}}, true),
         Kind::IO, "Relative URI."},
        {"boolean 2",
         sceneOf({{9, Body().object3D().transformable().byte(2).boolean(true).byte(255).i32(-1)}}),
         Kind::IO, "Malformed boolean."},
        {"NaN", sceneOf({{5, cameraWithFloats({nan, 1, 1, 2})}}), Kind::IO, "Malformed float."},
        {"infinity", sceneOf({{5, cameraWithFloats({1, INFINITY, 1, 2})}}), Kind::IO,
         "Malformed float."},
        {"negative zero", sceneOf({{5, cameraWithFloats({1, 1, -0.0f, 2})}}), Kind::IO,
         "Malformed float."},
        {"subnormal", sceneOf({{5, cameraWithFloats({1, 1, 1, subnormal})}}), Kind::IO,
         "Malformed float."},
        {"bad continuation byte", sceneOf({{255, Body().raw({0xC3, 0x28, 0})}}, true), Kind::IO,
         "Invalid UTF-8 string."},
        {"four-byte sequence", sceneOf({{255, Body().raw({0xF0, 0x9F, 0x98, 0x80, 0})}}, true),
         Kind::IO, "Invalid UTF-8 string."},
        {"unterminated string", sceneOf({{255, Body().raw({'a', 'b'})}}, true), Kind::IO,
         "Invalid UTF-8 string."},
        {"layer 64", sceneOf({{3, Body().object3D().byte(64).u32(0).u32(0).u32(0).u32(0).u32(0)}}),
         Kind::INDEX, ""},
        {"three textures",
         sceneOf(
             {{3,
               Body().object3D().byte(0).u32(0).u32(0).u32(0).u32(0).u32(3).u32(0).u32(0).u32(0)}}),
         Kind::INDEX, ""},
        {"a World as a child",
         sceneOf({{22, groupWithChildren({}).ref(0).ref(0)}, {9, groupWithChildren({2})}}),
         Kind::ILLEGAL_ARGUMENT, ""},
        // The handset decoder makes no image from a stream.
        {"PNG data", std::vector<int8_t>{-119, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0},
         Kind::NULL_POINTER, ""},
        {"null data", {}, Kind::NULL_POINTER, "Resource byte array is null."},
        {"shorter than an identifier", std::vector<int8_t>{1, 2, 3}, Kind::INDEX, ""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // An empty vector would arrive as an empty span, not as std::nullopt, so the file
            // field cannot express an absent array. The row is picked out by its name, which must
            // stay the same here and in the table.
            if (std::string(c.name) == "null data") {
                Loader::load(std::nullopt, 0);
            } else {
                loadBytes(c.file);
            }
            // Reached when nothing was thrown. An exception not derived from base::Exception
            // passes the catch below and ends the whole test, so later rows would not run.
            ADD_FAILURE() << "loaded";
        } catch (const base::Exception& e) {
            EXPECT_TRUE(isKind(e, c.kind)) << e.name() << ": " << e.getMessage();
            if (!c.message.empty()) {
                EXPECT_EQ(c.message, e.getMessage());
            }
        }
    }
}

// A header section and a section of one group, the second one compressed or
// not; each section's start is kept so a test can change its fields.
struct TwoSections {
    std::vector<int8_t> file;
    std::array<size_t, 2> starts;
};

TwoSections twoSections(SceneWriter::Compression second) {
    SceneWriter w;
    w.header();
    w.endSection();
    w.add(9, groupWithChildren({}));
    w.endSection(second);
    // The identifier takes the first 12 bytes, so the header section starts at 12; the second
    // section starts where the first one ends.
    return {w.file(), {12, w.sectionEnds().at(0)}};
}

// Where each field lies from a section's start; the first object's user id
// follows the section's 9 bytes and the object's type and length.
enum class SectionField : size_t {
    SCHEME = 0,
    TOTAL_LENGTH = 1,
    UNCOMPRESSED_LENGTH = 5,
    FIRST_USER_ID = 14
};

// The file with one field of a section moved by delta (a byte for the
// scheme, a little-endian UInt32 otherwise) and its checksum as it was.
std::vector<int8_t> withChangedField(std::vector<int8_t> file, size_t sectionStart,
                                     SectionField field, int32_t delta) {
    const size_t at = sectionStart + static_cast<size_t>(field);
    const size_t width = field == SectionField::SCHEME ? 1 : 4;
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value |= uint32_t{static_cast<uint8_t>(file.at(at + i))} << (8 * i);
    }
    // Unsigned arithmetic wraps, so a delta of -1 is added as 0xFFFFFFFF and takes one off. For
    // the one-byte scheme just the low byte is written back: 1 - 1 gives 0.
    value += static_cast<uint32_t>(delta);
    for (size_t i = 0; i < width; ++i) {
        file.at(at + i) = static_cast<int8_t>(value >> (8 * i));
    }
    return file;
}

// The checksum is left as it was, so each changed file also has a wrong checksum. Getting a
// framing message therefore shows that the framing was checked first.
TEST(LoaderTest, WrongFramingIsReportedByItsOwnCheckBeforeTheChecksum) {
    const TwoSections plain = twoSections(SceneWriter::Compression::NONE);
    const TwoSections zlib = twoSections(SceneWriter::Compression::ZLIB);
    // Both files must load unchanged; otherwise the errors below could come from the builder
    // instead of the changed field.
    ASSERT_EQ(1u, loadBytes(plain.file).size());
    ASSERT_EQ(1u, loadBytes(zlib.file).size());

    struct Case {
        const char* name;
        // A reference, so plain and zlib have to outlive the table; both are declared before it.
        const TwoSections& scene;
        size_t section;
        SectionField field;
        int32_t delta;
        std::string message;
    };
    const std::string unknownScheme = "Unrecognized compression scheme [null].";
    const std::string mismatch = "Section length mismatch [null].";
    using enum SectionField;
    // The scheme deltas start from 0 for plain and 1 for zlib: 0 + 2 and 1 + 1 both give the
    // unknown scheme 2, while 1 - 1 = 0 makes a compressed section claim to be stored, so its two
    // lengths no longer fit together.
    const Case cases[] = {
        {"header section compressed", plain, 0, SCHEME, 1, "Compressed header [null]."},
        {"scheme 2", plain, 1, SCHEME, 2, unknownScheme},
        {"compressed section with scheme 2", zlib, 1, SCHEME, 1, unknownScheme},
        {"compressed section with scheme 0", zlib, 1, SCHEME, -1, mismatch},
        {"uncompressed length one more", plain, 1, UNCOMPRESSED_LENGTH, 1, mismatch},
        {"uncompressed length one less", plain, 1, UNCOMPRESSED_LENGTH, -1, mismatch},
        {"header's uncompressed length one more", plain, 0, UNCOMPRESSED_LENGTH, 1, mismatch},
        {"total length one more", plain, 1, TOTAL_LENGTH, 1, mismatch},
        {"total length one less", plain, 1, TOTAL_LENGTH, -1, mismatch},
        {"inflated length one more", zlib, 1, UNCOMPRESSED_LENGTH, 1, mismatch},
        {"inflated length one less", zlib, 1, UNCOMPRESSED_LENGTH, -1, mismatch},
        {"compressed length one less", zlib, 1, TOTAL_LENGTH, -1, mismatch},
        // What only the checksum can see.
        {"an object's user id", plain, 1, FIRST_USER_ID, 1, "Checksum is wrong [null]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int8_t> file =
            withChangedField(c.scene.file, c.scene.starts.at(c.section), c.field, c.delta);
        try {
            loadBytes(file);
            ADD_FAILURE() << "loaded";
        } catch (const base::IOException& e) {
            EXPECT_EQ(c.message, e.getMessage());
        }
    }
}

}  // namespace
