/*
 * Checks a Light from four sides: the parameters it sends to GL, the values its setters refuse,
 * what animation may write, and how it joins a render queue or is duplicated. The GL test runs
 * apply against a recording FakeGL and reads the result back through param, where an empty vector
 * means the parameter was not set. The queue test hands the light a small RenderQueue that stores
 * the lights and transforms it receives. Lights are built inside the tests, so no state passes
 * from one test to another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FakeGL.h"
#include "VecExpect.h"
#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/GLApi.h"
#include "m3g/Group.h"
#include "m3g/Light.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Transform.h"

using m3g::AnimationTrack;
using m3g::GLApi;
using m3g::Light;
using m3g::Transform;

namespace {

using Floats = std::vector<float>;

// FakeGL files its records under the GL light name, while apply takes a plain index, so the 3 here
// must match the 3 passed to apply.
constexpr int32_t kLight = GLApi::LIGHT0 + 3;

Floats param(const m3gtest::FakeGL& gl, int32_t pname) {
    const auto it = gl.lights.find({kLight, pname});
    return it == gl.lights.end() ? Floats{} : it->second;
}

}  // namespace

TEST(LightTest, ApplySetsUpEachMode) {
    struct Case {
        int32_t mode;
        bool ambientOnly;
        Floats position;
        float cutoff;
        Floats constant;  // empty: attenuation left alone
    };
    // Every case gets the same setters, so the rows differ only by mode. An ambient light must
    // send constant attenuation 1 although 2 was set, and a directional light sends none. The last
    // position component is 0 for a direction and 1 for a point. The spot angle of 30 reaches GL
    // only for SPOT; the other modes need 180, which GL reads as no cone.
    const Case cases[] = {
        {Light::AMBIENT, true, {0, 0, 0, 1}, 180, {1}},
        {Light::DIRECTIONAL, false, {0, 0, 1, 0}, 180, {}},
        {Light::OMNI, false, {0, 0, 0, 1}, 180, {2}},
        {Light::SPOT, false, {0, 0, 0, 1}, 30, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Light light;
        light.setMode(c.mode);
        light.setColor(static_cast<int32_t>(0xFF808080u));
        light.setIntensity(2);
        light.setSpotAngle(30);
        light.setSpotExponent(7);
        light.setAttenuation(2, 3, 4);
        // A new recorder per case keeps a parameter sent by an earlier mode from hiding that this
        // mode left it alone.
        m3gtest::FakeGL gl;
        light.apply(gl, 3);
        EXPECT_TRUE(gl.caps[kLight]);
        // 0x80 * 2 / 255 per channel; setColor drops the alpha byte.
        const float v = 128.0f * 2 / 255;
        const Floats lit{v, v, v, 0};
        const Floats zero{0, 0, 0, 0};
        EXPECT_EQ(c.ambientOnly ? lit : zero, param(gl, GLApi::AMBIENT));
        EXPECT_EQ(c.ambientOnly ? zero : lit, param(gl, GLApi::DIFFUSE));
        EXPECT_EQ(c.ambientOnly ? zero : lit, param(gl, GLApi::SPECULAR));
        EXPECT_EQ(c.position, param(gl, GLApi::POSITION));
        EXPECT_EQ((Floats{0, 0, -1, 0}), param(gl, GLApi::SPOT_DIRECTION));
        EXPECT_EQ(Floats{c.cutoff}, param(gl, GLApi::SPOT_CUTOFF));
        // The exponent 7 was set for every mode, but only a spot light may pass it on.
        EXPECT_EQ(c.mode == Light::SPOT ? Floats{7} : Floats{}, param(gl, GLApi::SPOT_EXPONENT));
        EXPECT_EQ(c.constant, param(gl, GLApi::CONSTANT_ATTENUATION));
    }
}

TEST(LightTest, RefusedSettersKeepTheFields) {
    struct Case {
        const char* name;
        std::function<void(Light&)> call;
    };
    // Each value lies just outside what is accepted. The checks below would show a partial write:
    // attenuation (0, 0, 0) as a constant of 0, and (1, -1, 0) as a linear term of -1.
    const Case cases[] = {
        {"mode 127", [](Light& l) { l.setMode(127); }},
        {"mode 132", [](Light& l) { l.setMode(132); }},
        {"spot angle 91", [](Light& l) { l.setSpotAngle(91); }},
        {"spot angle negative", [](Light& l) { l.setSpotAngle(-1); }},
        {"spot exponent 129", [](Light& l) { l.setSpotExponent(129); }},
        {"attenuation all zero", [](Light& l) { l.setAttenuation(0, 0, 0); }},
        {"attenuation negative", [](Light& l) { l.setAttenuation(1, -1, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Light light;
        EXPECT_THROW(c.call(light), base::IllegalArgumentException);
        // These are the values of a newly built light, so they hold only if the refused call
        // stored nothing.
        EXPECT_EQ(Light::DIRECTIONAL, light.getMode());
        EXPECT_EQ(45, light.getSpotAngle());
        EXPECT_EQ(0, light.getSpotExponent());
        EXPECT_EQ(1, light.getConstantAttenuation());
        EXPECT_EQ(0, light.getLinearAttenuation());
    }
}

TEST(LightTest, AnimationClampsSpotValuesAndKeepsTheWholeColour) {
    Light light;
    const Floats angle{120};
    // Animated values go through updateProperty, which limits them where the setter would throw:
    // 120 becomes 90 here, and -3 becomes 0 below. Intensity has no limit and stays negative.
    light.updateProperty(AnimationTrack::SPOT_ANGLE, angle);
    EXPECT_EQ(90, light.getSpotAngle());
    const Floats exponent{-3};
    light.updateProperty(AnimationTrack::SPOT_EXPONENT, exponent);
    EXPECT_EQ(0, light.getSpotExponent());
    const Floats intensity{-2.5f};
    light.updateProperty(AnimationTrack::INTENSITY, intensity);
    EXPECT_EQ(-2.5f, light.getIntensity());
    // Components arrive as red, green, blue, alpha and are packed with alpha on top: 0.5 * 255 =
    // 127.5 rounds to 0x80. The same colour given to setColor loses that byte.
    const Floats rgba{1, 0, 0, 0.5f};
    light.updateProperty(AnimationTrack::COLOR, rgba);
    EXPECT_EQ(static_cast<int32_t>(0x80FF0000u), light.getColor());
    light.setColor(static_cast<int32_t>(0x80FF0000u));
    EXPECT_EQ(0xFF0000, light.getColor());
}

namespace {

class LightQueue final : public m3g::RenderQueue {
  public:
    m3g::Node* root = nullptr;
    // The light pointers are not owned; the test's shared_ptr keeps the light alive while they are
    // compared.
    std::vector<std::pair<Light*, Transform>> lights;
    m3g::Node* getRoot() const override { return root; }
    void insert(m3g::Node*, int32_t, int32_t) override {}
    void insertLight(Light* light, const Transform& t) override { lights.emplace_back(light, t); }
};

}  // namespace

TEST(LightTest, VisibleLightsJoinTheQueueAndDuplicatesKeepTheirFields) {
    auto group = std::make_shared<m3g::Group>();
    auto light = std::make_shared<Light>();
    group->addChild(light);
    LightQueue queue;
    queue.root = group.get();
    Transform t;
    t.postTranslate(0, 1, 0);
    light->setupRender(queue, group.get(), t);
    ASSERT_EQ(1u, queue.lights.size());
    EXPECT_EQ(light.get(), queue.lights[0].first);
    EXPECT_EQ(*t.getMatrix(), *queue.lights[0].second.getMatrix());
    // The light itself stays enabled, so the unchanged count shows that a disabled ancestor is
    // enough to keep it out of the queue.
    group->setRenderingEnable(false);
    light->setupRender(queue, group.get(), t);
    EXPECT_EQ(1u, queue.lights.size());

    light->setMode(Light::OMNI);
    light->setAttenuation(1, 2, 3);
    light->setTransformToCamera(t);
    const auto copy = std::dynamic_pointer_cast<Light>(light->duplicate());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(Light::OMNI, copy->getMode());
    EXPECT_EQ(3, copy->getQuadraticAttenuation());
    Transform copied;
    copy->getTransformToCamera(copied);
    EXPECT_EQ(*t.getMatrix(), *copied.getMatrix());
    // The copy must report no hit, as a light has no surface for a ray to meet.
    m3g::RayIntersection ri;
    EXPECT_FALSE(copy->rayIntersect(-1, std::vector<float>(6), ri, Transform()));
}
