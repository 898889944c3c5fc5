/*
 * Checks the renderer's calls and state against a fake GL that records draws, clears, uploads,
 * object names and switches, so exact values can be compared without a display. The fixture
 * installs the fake context, and each test binds a target, draws through Graphics3D and then
 * inspects the fake. The renderer is a shared instance, while the context belongs to one test, so
 * tests release their target and some swap or remove the context midway. Expected numbers are
 * mostly worked out from a 320 x 240 display, whose rows GL counts from the bottom.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "AllocationMeter.h"
#include "FakeContext.h"
#include "RenderScenes.h"
#include "base/Errors.h"
#include "base/ProcessState.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/GLApi.h"
#include "m3g/Graphics3D.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/Light.h"
#include "m3g/Mesh.h"
#include "m3g/MorphingMesh.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Sprite3D.h"
#include "m3g/Texture2D.h"
#include "m3g/Transform.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"

using m3g::GLApi;
using m3g::Graphics3D;
using m3g::Image2D;
using m3g::Transform;
using m3gtest::FakeContext;
using m3gtest::FakeGL;
using m3gtest::QuadSpec;

namespace {

// Unequal sides, so a width and a height that changed places would show in the viewport checks.
constexpr int32_t DISPLAY_W = 320;
constexpr int32_t DISPLAY_H = 240;

// A Graphics on a w x h raster with the whole raster as its clip, as an image's own has.
std::shared_ptr<lcdui::Graphics> rasterGraphics(int32_t w, int32_t h, uint32_t fill = 0) {
    auto g = std::make_shared<lcdui::Graphics>(std::make_shared<platform::RasterGraphics>(
        std::make_shared<platform::RasterImage>(w, h, fill)));
    g->setClip(0, 0, w, h);
    return g;
}

Transform translation(float x, float y, float z) {
    Transform t;
    t.postTranslate(x, y, z);
    return t;
}

std::array<float, 16> matrixOf(const Transform& t) {
    // Returns a copy, so the matrix stays valid when the transform was a temporary.
    return *t.getMatrix();
}

void expectMatrixNear(const std::array<float, 16>& expected, const std::array<float, 16>& actual) {
    // The matrices come from float products and inversions, so they are compared with a small
    // tolerance.
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected[i], actual[i], 1e-4f) << "element " << i;
    }
}

class Graphics3DTest : public ::testing::Test {
  protected:
    // An optional, so a test can destroy the context before the fixture goes. It is built in place
    // because the renderer is given its address.
    std::optional<FakeContext> context{std::in_place, DISPLAY_W, DISPLAY_H};
    Graphics3D& g3d = Graphics3D::getInstance();
    // Refers into the context, which therefore has to be declared first. Once a test resets the
    // context, this reference must not be used any more.
    FakeGL& gl = context->gl;
    std::shared_ptr<lcdui::Graphics> screen = rasterGraphics(DISPLAY_W, DISPLAY_H);

    // Also covers tests that end while bound or fail halfway. Members are destroyed after
    // TearDown, so the context is still there for the release unless the test itself dropped it.
    void TearDown() override { g3d.releaseTarget(); }

    // The screen's Graphics on the GL path: drawn in place on the display.
    void useScreen() {
        // Has to be called before the screen is bound, since the way a target is drawn is settled
        // at binding.
        core::GLMaster::enabled = true;
        core::HostState::doubleBufferGfx = screen;
    }

    // A camera at (0, 0, 5), set for immediate drawing through its transform.
    std::shared_ptr<m3g::Camera> setCamera() {
        // The camera's own position is the origin and the transform alone moves it to z 5. Objects
        // at the origin then lie five units in front of it.
        auto camera = m3gtest::makeCamera(0);
        const Transform at = translation(0, 0, 5);
        g3d.setCamera(camera, &at);
        return camera;
    }

    void renderQuad(const std::shared_ptr<m3g::Mesh>& mesh, const Transform* t = nullptr) {
        // Draws the mesh's parts, not the node, so a translation set on the mesh has no effect
        // here. Placement comes from the transform alone, and null means the origin.
        g3d.render(mesh->getVertexBuffer(), mesh->getIndexBuffer(0), mesh->getAppearance(0), t);
    }
};

// A test starts from a fresh process state; for the renderer that means no
// context installed, no camera, no lights and the first depth range.
TEST(Graphics3DProcessStateTest, AResetGivesAFreshRenderer) {
    // A plain test without the fixture, because the fixture would hold a reference to the renderer
    // from before the reset.
    FakeContext installed(DISPLAY_W, DISPLAY_H);
    Graphics3D& used = Graphics3D::getInstance();
    const Transform at = translation(0, 0, 5);
    used.setCamera(m3gtest::makeCamera(0), &at);
    used.addLight(std::make_shared<m3g::Light>(), nullptr);
    used.setDepthRange(0.25f, 0.75f);

    base::ProcessState::reset();
    Graphics3D& fresh = Graphics3D::getInstance();
    const auto target = rasterGraphics(DISPLAY_W, DISPLAY_H);
    // The fake context still exists at this point; it is just no longer installed, so binding
    // fails.
    EXPECT_THROW(fresh.bindTarget(target), base::IllegalStateException)
        << "the context installed before is forgotten";
    EXPECT_EQ(nullptr, fresh.getCurrentCamera());

    FakeContext next(DISPLAY_W, DISPLAY_H);
    fresh.bindTarget(target);
    // Index 0 shows that the light added before the reset is gone; otherwise this one would get
    // index 1.
    EXPECT_EQ(0, fresh.addLight(std::make_shared<m3g::Light>(), nullptr));
    fresh.clear(nullptr);
    // The depth range reaches GL when something is cleared or drawn, so the clear comes first. The
    // 0.25 to 0.75 set earlier must not show up.
    EXPECT_EQ((std::pair<float, float>{0, 1}), next.gl.depthRangeValue);
    fresh.releaseTarget();
}

TEST_F(Graphics3DTest, BindingWithoutContextChangesNothing) {
    useScreen();
    const std::string before = gl.state();
    Graphics3D::setContext(nullptr);
    EXPECT_THROW(g3d.bindTarget(screen), base::IllegalStateException);
    // Clearing needs a bound target, so this throws only if the failed bind did not leave the
    // renderer half bound.
    EXPECT_THROW(g3d.clear(nullptr), base::IllegalStateException) << "still unbound";
    Graphics3D::setContext(&*context);
    EXPECT_EQ(before, gl.state());
    // Were the screen still counted as bound from the failed attempt, this would throw, as a
    // second bind without a release does.
    EXPECT_NO_THROW(g3d.bindTarget(screen)) << "a failed bind leaves nothing bound";
}

TEST_F(Graphics3DTest, ReleasingWhileUnboundDoesNothing) {
    const std::string before = gl.state();
    g3d.releaseTarget();
    EXPECT_EQ(before, gl.state());
    // The state string alone might not show a needless wait for GL, so the count of finishes is
    // checked as well.
    EXPECT_EQ(0, gl.finishes);
}

TEST_F(Graphics3DTest, BindRefusals) {
    useScreen();
    EXPECT_THROW(g3d.bindTarget(nullptr), base::NullPointerException);
    EXPECT_THROW(g3d.bindTarget(screen, true, 1), base::IllegalArgumentException);
    const std::vector<uint8_t> pixels(4 * 4 * 3);
    // An image built from pixels cannot be changed and so cannot receive a frame. One built from a
    // size alone can be changed, so the next image is refused for its format instead.
    auto immutable = std::make_shared<Image2D>(Image2D::RGB, 4, 4, pixels);
    EXPECT_THROW(g3d.bindTarget(immutable), base::IllegalArgumentException);
    auto luminance = std::make_shared<Image2D>(Image2D::LUMINANCE, 4, 4);
    EXPECT_THROW(g3d.bindTarget(luminance), base::IllegalArgumentException);
    // Binds without a depth buffer, so the depth test must stay off while the two hints switch
    // their GL features on. This also succeeds after four refusals, none of which may leave a
    // target bound.
    g3d.bindTarget(screen, false, Graphics3D::ANTIALIAS | Graphics3D::DITHER);
    EXPECT_FALSE(gl.isOn(GLApi::DEPTH_TEST));
    EXPECT_TRUE(gl.isOn(GLApi::DITHER));
    EXPECT_TRUE(gl.isOn(GLApi::MULTISAMPLE));
    EXPECT_THROW(g3d.bindTarget(screen), base::IllegalStateException);
}

// GL viewport and scissor box on a 320 x 240 display, for a Graphics clip
// (10, 20, 200, 100) under translation (5, 5): the clip lies at (15, 25).
TEST_F(Graphics3DTest, ViewportAndScissorFollowTheDestination) {
    struct Case {
        const char* name;
        std::optional<std::array<int32_t, 4>> setViewport;
        std::array<int32_t, 4> reported;
        std::optional<std::array<int32_t, 4>> viewport;  // none: nothing drawn
        std::array<int32_t, 4> scissor;
    };
    // Reported positions count from the clip's corner. In the second case (0, 0) lies at (5, 5) on
    // the display, which is (-10, -20) from (15, 25), and its GL row is 240 - 5 - 50 = 185. The
    // scissor is the overlap with the clip, columns 15 to 55 and rows 25 to 55, which gives 40 x
    // 30.
    const Case cases[] = {
        {"default", std::nullopt, {0, 0, 200, 100}, {{15, 115, 200, 100}}, {15, 115, 200, 100}},
        {"partly outside",
         {{0, 0, 50, 50}},
         {-10, -20, 50, 50},
         {{5, 185, 50, 50}},
         {15, 185, 40, 30}},
        {"beyond the far edges",
         {{190, 90, 40, 40}},
         {180, 70, 40, 40},
         {{195, 105, 40, 40}},
         {195, 115, 20, 30}},
        {"wholly outside", {{300, 300, 10, 10}}, {290, 280, 10, 10}, std::nullopt, {}},
    };
    useScreen();
    // The translation comes first because the clip is given in translated coordinates; (10, 20)
    // then lands on (15, 25).
    screen->translate(5, 5);
    screen->setClip(10, 20, 200, 100);
    setCamera();
    const auto mesh = m3gtest::makeQuad({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the fake's records, so the counts below belong to this case alone.
        gl.draws.clear();
        gl.clears.clear();
        g3d.bindTarget(screen);
        if (c.setViewport) {
            const auto [x, y, w, h] = *c.setViewport;
            g3d.setViewport(x, y, w, h);
        }
        EXPECT_EQ(c.reported,
                  (std::array<int32_t, 4>{g3d.getViewportX(), g3d.getViewportY(),
                                          g3d.getViewportWidth(), g3d.getViewportHeight()}));
        // A viewport that misses the clip is a legal state: clearing and drawing must return
        // quietly and send nothing to GL.
        EXPECT_NO_THROW(g3d.clear(nullptr));
        EXPECT_NO_THROW(renderQuad(mesh));
        g3d.releaseTarget();
        if (!c.viewport) {
            EXPECT_TRUE(gl.draws.empty());
            EXPECT_TRUE(gl.clears.empty());
            continue;
        }
        // Asserted rather than expected, as the next lines read the first draw.
        ASSERT_EQ(1u, gl.draws.size());
        EXPECT_EQ(*c.viewport, gl.draws[0].viewport);
        EXPECT_EQ(c.scissor, gl.draws[0].scissorBox);
        EXPECT_EQ(1u, gl.clears.size());
    }
}

TEST_F(Graphics3DTest, ViewportIsCappedAtTheLargestDimension) {
    // The raster is wider than the limit and lower than it, so the width is cut to 1024 while the
    // height stays at 600.
    g3d.bindTarget(rasterGraphics(2000, 600));
    EXPECT_EQ(1024, g3d.getViewportWidth());
    EXPECT_EQ(600, g3d.getViewportHeight());
    // One past the limit and an empty height are refused, not adjusted, unlike the default
    // viewport above. A depth range has to start at 0 or later.
    EXPECT_THROW(g3d.setViewport(0, 0, 1025, 10), base::IllegalArgumentException);
    EXPECT_THROW(g3d.setViewport(0, 0, 10, 0), base::IllegalArgumentException);
    EXPECT_THROW(g3d.setDepthRange(-0.1f, 1), base::IllegalArgumentException);
}

// Whatever a frame changes, release hands the 2D back end its state again:
// the state after one empty bind and release is compared with the state
// after a frame that touches lights, textures, blending, fog, sprites and a
// background image.
TEST_F(Graphics3DTest, ReleaseRestoresTheStateBeforeBinding) {
    for (const bool onScreen : {true, false}) {
        SCOPED_TRACE(onScreen ? "screen" : "off screen");
        if (onScreen) {
            useScreen();
        }
        // A 2D clip unlike the display's size, so that putting back a default box instead of the
        // clip would be noticed.
        core::GLMaster::clipX = 10;
        core::GLMaster::clipY = 20;
        core::GLMaster::clipW = 100;
        core::GLMaster::clipH = 50;
        const std::shared_ptr<base::Object> target =
            onScreen ? std::static_pointer_cast<base::Object>(screen)
                     : std::make_shared<Image2D>(Image2D::RGB, 64, 64);
        // The empty bind and release brings the fake from its initial state to the one the
        // renderer hands back, which gives the frame below a fair baseline. The clip's box is at
        // 240 - 20 - 50 = 170 from the bottom.
        g3d.bindTarget(target);
        g3d.releaseTarget();
        const std::string before = gl.state();
        EXPECT_EQ((std::array<int32_t, 4>{10, 170, 100, 50}), gl.scissorBoxValue)
            << "the 2D clip's box, bottom-up";
        EXPECT_EQ((std::array<int32_t, 4>{0, 0, DISPLAY_W, DISPLAY_H}), gl.viewportBox);

        auto camera = m3gtest::makeCamera(4);
        auto world = m3gtest::makeWorld(camera, true);
        // Half-transparent pixels, shared by the texture and the sprite, so both take part in the
        // blended frame.
        const std::vector<uint8_t> rgba(16 * 16 * 4, 0x80);
        auto image = std::make_shared<Image2D>(Image2D::RGBA, 16, 16, rgba);
        auto texture = std::make_shared<m3g::Texture2D>(image);
        auto mesh = m3gtest::makeQuad({.lit = true, .texture = texture});
        auto mode = std::make_shared<m3g::CompositingMode>();
        // Blending and a depth offset each switch on GL state that is off by default, so a release
        // that forgets one of them changes the state string.
        mode->setBlending(m3g::CompositingMode::ALPHA);
        mode->setDepthOffset(1, 1);
        mesh->getAppearance(0)->setCompositingMode(mode);
        world->addChild(mesh);
        auto sprite =
            std::make_shared<m3g::Sprite3D>(false, image, std::make_shared<m3g::Appearance>());
        world->addChild(sprite);
        auto background = std::make_shared<m3g::Background>();
        background->setImage(std::make_shared<Image2D>(Image2D::RGB, 8, 8));
        background->setImageMode(m3g::Background::REPEAT, m3g::Background::REPEAT);
        world->setBackground(background);

        g3d.bindTarget(target);
        g3d.render(world);
        g3d.releaseTarget();
        EXPECT_FALSE(gl.draws.empty());
        EXPECT_EQ(before, gl.state());
        // The second pass binds an image and must not find the screen path still switched on.
        core::GLMaster::enabled = false;
    }
}

TEST_F(Graphics3DTest, LightsInScopeFillTheEightGLLights) {
    useScreen();
    setCamera();
    std::vector<std::shared_ptr<m3g::Light>> lights;
    for (int32_t i = 0; i < 10; ++i) {
        auto light = std::make_shared<m3g::Light>();
        // The red channel numbers the lights: light 0 has 16, light 9 has 160. The GL light
        // colours then tell which light went where.
        light->setColor((i + 1) * 16 << 16);
        lights.push_back(light);
        EXPECT_EQ(i, g3d.addLight(light, nullptr));
    }
    // One light is removed from its slot and another given a scope that matches no node. Eight of
    // the ten remain, just enough to fill the GL lights.
    g3d.setLight(2, nullptr, nullptr);
    lights[4]->setScope(0);
    g3d.bindTarget(screen);
    renderQuad(m3gtest::makeQuad({.lit = true}));
    // The remaining lights move up without gaps and keep their order. GL light 2 holds light 3,
    // whose red is 4 * 16 / 255 = 0.251.
    const int32_t expected[] = {0, 1, 3, 5, 6, 7, 8, 9};
    for (int32_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(gl.isOn(GLApi::LIGHT0 + n));
        const auto& diffuse = gl.lights[{GLApi::LIGHT0 + n, GLApi::DIFFUSE}];
        ASSERT_FALSE(diffuse.empty());
        EXPECT_NEAR(static_cast<float>((expected[n] + 1) * 16) / 255, diffuse[0], 1e-5f);
    }
    EXPECT_EQ(2, g3d.addLight(lights[2], nullptr)) << "the emptied slot is reused first";
    // Ten slots exist, 0 to 9, so index 10 is out of range.
    EXPECT_THROW(g3d.setLight(10, lights[0], nullptr), base::IndexOutOfBoundsException);
    EXPECT_THROW(g3d.addLight(nullptr, nullptr), base::NullPointerException);
}

TEST_F(Graphics3DTest, ImmediateLightsArePlacedThroughTheViewTransform) {
    useScreen();
    setCamera();
    const Transform at = translation(1, 0, 0);
    g3d.addLight(std::make_shared<m3g::Light>(), &at);
    g3d.bindTarget(screen);
    renderQuad(m3gtest::makeQuad({.lit = true}));
    // The view is the inverse of the camera's place, a shift by -5 in z. Applied to a light at (1,
    // 0, 0) it gives (1, 0, -5).
    expectMatrixNear(matrixOf(translation(1, 0, -5)), gl.lightPlacement[GLApi::LIGHT0]);
}

TEST_F(Graphics3DTest, TexturesUploadOnceAndAgainOnlyWhenTheImageChanges) {
    useScreen();
    setCamera();
    // One image behind two textures: each texture has its own GL name and has to track the image's
    // changes for itself.
    auto image = std::make_shared<Image2D>(Image2D::RGB, 8, 8);
    auto first = std::make_shared<m3g::Texture2D>(image);
    auto second = std::make_shared<m3g::Texture2D>(image);
    auto a = m3gtest::makeQuad({.texture = first});
    auto b = m3gtest::makeQuad({.texture = second});
    const auto uploads = [&] {
        std::vector<int32_t> counts;
        for (const auto& [name, texture] : gl.textures) {
            // Name 0 is GL's default texture and belongs to neither of them.
            if (name != 0) counts.push_back(texture.uploads);
        }
        return counts;
    };
    g3d.bindTarget(screen);
    for (int frame = 0; frame < 3; ++frame) {
        renderQuad(a);
        renderQuad(b);
    }
    EXPECT_EQ((std::vector<int32_t>{1, 1}), uploads());
    const std::vector<uint8_t> red{255, 0, 0};
    // Changing a single pixel is enough to make both uploads stale.
    image->set(0, 0, 1, 1, red);
    renderQuad(a);
    renderQuad(b);
    // Drawing the first texture once more catches a change mark that is cleared for one texture
    // and still seen by the other, or never cleared at all.
    renderQuad(a);
    EXPECT_EQ((std::vector<int32_t>{2, 2}), uploads()) << "each texture sees the change once";
}

TEST_F(Graphics3DTest, TextureNamesGoWithTheirLastHolder) {
    useScreen();
    setCamera();
    auto image = std::make_shared<Image2D>(Image2D::RGB, 8, 8);
    auto kept = m3gtest::makeQuad({.texture = std::make_shared<m3g::Texture2D>(image)});
    for (int cycle = 0; cycle < 5; ++cycle) {
        // A new texture in each round, dropped at the end of the loop body. The image is shared
        // and lives on, so the name must be tied to the texture and not to the image.
        auto dropped = m3gtest::makeQuad({.texture = std::make_shared<m3g::Texture2D>(image)});
        g3d.bindTarget(screen);
        renderQuad(kept);
        renderQuad(dropped);
        g3d.releaseTarget();
    }
    // One name for the kept texture and one for each of the five dropped. The kept one must not
    // get a new name in each round.
    EXPECT_EQ(6, gl.namesMade);
    // Names given back while unbound are deleted at the next binding.
    g3d.bindTarget(screen);
    g3d.releaseTarget();
    EXPECT_EQ(1u, gl.live.size()) << "only the kept texture's name is left";
    // The quad holds the texture's last reference through its appearance, so dropping the quad
    // drops the texture.
    kept.reset();
    g3d.bindTarget(screen);
    g3d.releaseTarget();
    EXPECT_TRUE(gl.live.empty());

    // A texture that outlives its context has nothing left to delete.
    auto survivor = std::make_shared<m3g::Texture2D>(image);
    auto quad = m3gtest::makeQuad({.texture = survivor});
    g3d.bindTarget(screen);
    renderQuad(quad);
    g3d.releaseTarget();
    // The texture's name dies with this context. The same number could stand for another texture
    // in the next one, so it must not be deleted there.
    context.reset();
    FakeContext next(DISPLAY_W, DISPLAY_H);
    g3d.bindTarget(screen);
    g3d.releaseTarget();
    // The quad and the local pointer both hold the texture, so both have to go before it is
    // destroyed; the bind that follows is where a pending deletion would happen.
    quad.reset();
    survivor.reset();
    g3d.bindTarget(screen);
    g3d.releaseTarget();
    EXPECT_TRUE(next.gl.deletedNames.empty());
}

TEST_F(Graphics3DTest, SubmeshDrawingDoesNotAllocate) {
    useScreen();
    setCamera();
    const Transform at = translation(0, 1, 0);
    g3d.addLight(std::make_shared<m3g::Light>(), &at);
    auto image = std::make_shared<Image2D>(Image2D::RGBA, 8, 8);
    auto mesh =
        m3gtest::makeQuad({.lit = true, .texture = std::make_shared<m3g::Texture2D>(image)});
    auto grid = m3gtest::makeGrid(4, 4, true);
    const Transform t = translation(0.5f, 0, 0);
    g3d.bindTarget(screen);
    // The fake keeps a record of each draw, which allocates. With recording off, the meter sees
    // the renderer's own allocations.
    gl.recording = false;
    // The first round uploads the texture and lets the renderer's buffers grow to the size they
    // need. The meter starts after it, so the test is about repeated drawing.
    renderQuad(mesh, &t);
    renderQuad(grid, &t);
    const m3gtest::AllocationMeter meter;
    renderQuad(mesh, &t);
    renderQuad(grid, &t);
    // The peak covers memory that was allocated and freed again within the calls, not just what
    // was left at the end.
    EXPECT_EQ(0u, meter.peak());
}

TEST_F(Graphics3DTest, RetainedAndImmediateDrawTheSame) {
    useScreen();
    auto camera = m3gtest::makeCamera(5);
    auto world = m3gtest::makeWorld(camera, false);
    auto light = std::make_shared<m3g::Light>();
    light->setTranslation(0, 2, 0);
    world->addChild(light);
    auto mesh = m3gtest::makeQuad({.lit = true});
    mesh->setTranslation(0.5f, 0, 0);
    world->addChild(mesh);

    g3d.bindTarget(screen);
    g3d.render(world);
    g3d.releaseTarget();
    ASSERT_EQ(1u, gl.draws.size());
    // Copied by value, because the list is cleared before the second drawing.
    const FakeGL::Draw retained = gl.draws[0];
    const auto retainedLight = gl.lightPlacement[GLApi::LIGHT0];

    gl.draws.clear();
    const Transform at = translation(0, 0, 5);
    // The same camera already stands at z 5 as a node. The transform passed here stands in for
    // that place; if the two were combined, the camera would be at 10 and the matrices would
    // differ.
    g3d.setCamera(camera, &at);
    // The light of the world above and the one added next must not both be in the list.
    g3d.resetLights();
    const Transform lightAt = translation(0, 2, 0);
    g3d.addLight(light, &lightAt);
    const Transform meshAt = translation(0.5f, 0, 0);
    g3d.bindTarget(screen);
    // The mesh node carries its own shift of 0.5, which this path does not read, so the transform
    // has to repeat it.
    renderQuad(mesh, &meshAt);
    g3d.releaseTarget();
    ASSERT_EQ(1u, gl.draws.size());
    expectMatrixNear(retained.modelView, gl.draws[0].modelView);
    expectMatrixNear(retained.projection, gl.draws[0].projection);
    expectMatrixNear(retainedLight, gl.lightPlacement[GLApi::LIGHT0]);
    EXPECT_EQ(retained.positions, gl.draws[0].positions);
}

TEST_F(Graphics3DTest, RetainedRenderRefusalsAndFailures) {
    useScreen();
    auto world = std::make_shared<m3g::World>();
    g3d.bindTarget(screen);
    // The first world has no active camera, the second attempt a camera that is not among its
    // nodes. Both must be refused before the target is touched.
    EXPECT_THROW(g3d.render(world), base::IllegalStateException);
    auto stray = m3gtest::makeCamera(1);
    world->setActiveCamera(stray);
    EXPECT_THROW(g3d.render(world), base::IllegalStateException) << "camera outside the world";
    EXPECT_TRUE(gl.clears.empty()) << "refused before clearing";

    // Indices past the vertex buffer fail the walk; the queue is left empty.
    auto camera = m3gtest::makeCamera(5);
    auto broken = m3gtest::makeWorld(camera, false);
    // A strip of five runs through vertices 0 to 4, but the quad has four, so index 4 is past the
    // end.
    const std::vector<int32_t> lengths{5};
    auto mesh = m3gtest::makeQuad({});
    broken->addChild(std::make_shared<m3g::Mesh>(
        mesh->getVertexBuffer(), std::make_shared<m3g::TriangleStripArray>(0, lengths),
        mesh->getAppearance(0)));
    EXPECT_THROW(g3d.render(broken), base::IllegalStateException);
    auto good = m3gtest::makeWorld(m3gtest::makeCamera(5), false);
    good->addChild(mesh);
    EXPECT_NO_THROW(g3d.render(good));
    // One draw in total: the broken world drew nothing, and no entry it queued was left over for
    // the good one.
    EXPECT_EQ(1u, gl.draws.size());

    // A camera is set first, so the refusal that follows is about the node: a camera is nothing
    // that can be drawn.
    g3d.setCamera(camera, nullptr);
    EXPECT_THROW(g3d.render(std::shared_ptr<m3g::Node>(camera), nullptr),
                 base::IllegalArgumentException);
}

TEST_F(Graphics3DTest, LayersDrawInSortOrderAndEqualKeysInQueueOrder) {
    useScreen();
    auto camera = m3gtest::makeCamera(5);
    auto world = m3gtest::makeWorld(camera, false);
    // Added out of layer order on purpose. Drawing in the order of adding would give x 0, -1, 0,
    // 1.
    const float order[][2] = {{0, 1}, {-1, 0}, {0, 2}, {1, 0}};  // {x, layer}
    for (const auto& [x, layer] : order) {
        world->addChild(m3gtest::makeQuad({.x0 = x, .x1 = x + 0.5f, .layer = int32_t(layer)}));
    }
    g3d.bindTarget(screen);
    g3d.render(world);
    ASSERT_EQ(4u, gl.draws.size());
    std::vector<int32_t> firstX;
    // Positions are in 1/256 units and the first value is the x of the quad's first corner, so x
    // -1 is recorded as -256.
    for (const auto& d : gl.draws) firstX.push_back(d.positions[0]);
    // Layer 0 (x -1, then x 1 as queued), layer 1 (x 0), layer 2 (x 0).
    EXPECT_EQ((std::vector<int32_t>{-256, 256, 0, 0}), firstX);
}

// Morphing and skinned meshes draw the buffer their blend produced, not the base.
TEST_F(Graphics3DTest, MorphedAndSkinnedMeshesDrawTheirDrawnBuffers) {
    useScreen();
    const auto base = m3gtest::makeQuad({});
    const auto target = m3gtest::makeQuad({.x0 = -2, .y0 = 0, .x1 = 0, .y1 = 2});
    const std::vector<std::shared_ptr<m3g::VertexBuffer>> targets{target->getVertexBuffer()};
    auto morphing = std::make_shared<m3g::MorphingMesh>(
        base->getVertexBuffer(), targets, base->getIndexBuffer(0), base->getAppearance(0));
    // With one target at full weight the result is base + 1 * (target - base), that is the target
    // itself.
    const float weights[] = {1};
    morphing->setWeights(weights);

    auto skeleton = std::make_shared<m3g::Group>();
    auto bone = std::make_shared<m3g::Group>();
    skeleton->addChild(bone);
    const auto skinBase = m3gtest::makeQuad({});
    auto skinned =
        std::make_shared<m3g::SkinnedMesh>(skinBase->getVertexBuffer(), skinBase->getIndexBuffer(0),
                                           skinBase->getAppearance(0), skeleton);
    skinned->addTransform(bone, 1, 0, 4);
    // Moved after addTransform, which takes the bone's pose at that time as the rest pose; the
    // difference between the two is what lifts the skin.
    bone->setTranslation(0, 1, 0);

    // The corners come in the order top left, bottom left, top right, bottom right. The target
    // spans x -2 to 0 and y 0 to 2, so its first corner is (-512, 512, 0).
    const std::vector<int32_t> targetPositions{-512, 512, 0, -512, 0, 0, 0, 512, 0, 0, 0, 0};
    // One unit up, in 1/256 units.
    const std::vector<int32_t> raised{-256, 512, 0, -256, 0, 0, 256, 512, 0, 256, 0, 0};
    const std::pair<std::shared_ptr<m3g::Mesh>, const std::vector<int32_t>*> cases[] = {
        {morphing, &targetPositions}, {skinned, &raised}};
    g3d.bindTarget(screen);
    for (const auto& [mesh, expected] : cases) {
        gl.draws.clear();
        auto world = m3gtest::makeWorld(m3gtest::makeCamera(5), false);
        world->addChild(mesh);
        g3d.render(world);
        ASSERT_EQ(1u, gl.draws.size());
        EXPECT_EQ(*expected, gl.draws[0].positions);
        world->removeChild(mesh);
    }
}

TEST_F(Graphics3DTest, OffscreenImageStartsAsTheTargetAndReceivesTheFrame) {
    // A 2 x 2 RGB image: rows from the top; GL hands rows from the bottom.
    const std::vector<uint8_t> top{1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> bottom{7, 8, 9, 10, 11, 12};
    auto image = std::make_shared<Image2D>(Image2D::RGB, 2, 2);
    image->set(0, 0, 2, 1, top);
    image->set(0, 1, 2, 1, bottom);
    g3d.bindTarget(image);
    ASSERT_EQ(1u, gl.pixelDraws.size());
    // Binding draws the image's old content into the framebuffer, so a frame that does not clear
    // keeps it. The bottom row comes first and each pixel gains an alpha of 255.
    EXPECT_EQ((std::vector<uint8_t>{7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}),
              gl.pixelDraws[0].data);
    EXPECT_NE(0, gl.boundFramebuffer);
    // Stands for a finished frame as GL would return it, bottom row first. On release the second
    // half becomes the image's top row, and the alpha bytes are dropped because the image is RGB.
    gl.framebufferPixels = {21, 22, 23, 0, 24, 25, 26, 0, 27, 28, 29, 0, 30, 31, 32, 0};
    g3d.releaseTarget();
    const auto pixels = image->getImage();
    EXPECT_EQ((std::vector<uint8_t>{27, 28, 29, 30, 31, 32, 21, 22, 23, 24, 25, 26}),
              std::vector<uint8_t>(pixels.begin(), pixels.end()));
    // The framebuffer belongs to this one binding: release must unbind it and delete it along with
    // its renderbuffers.
    EXPECT_EQ(0, gl.boundFramebuffer);
    EXPECT_TRUE(gl.framebuffers.empty());
    EXPECT_TRUE(gl.renderbuffers.empty());
}

TEST_F(Graphics3DTest, OffscreenGraphicsChangesOnlyItsClip) {
    auto g = rasterGraphics(3, 2, 0xFF0000FFu);
    // The clip takes in the last two pixels of the top row, so the other four must keep their
    // blue.
    g->setClip(1, 0, 2, 1);
    g3d.bindTarget(g);
    // All four bytes of each pixel are 0x40, alpha included. The raster must still receive opaque
    // grey, so the framebuffer's alpha is not carried over.
    gl.framebufferPixels.assign(3 * 2 * 4, 0x40);
    g3d.releaseTarget();
    const platform::RasterImage& raster = *g->sg->target();
    const uint32_t opaqueGrey = 0xFF404040u;
    EXPECT_EQ((std::vector<uint32_t>{0xFF0000FFu, opaqueGrey, opaqueGrey, 0xFF0000FFu, 0xFF0000FFu,
                                     0xFF0000FFu}),
              std::vector<uint32_t>(raster.pixels(), raster.pixels() + 6));
}

TEST_F(Graphics3DTest, IncompleteFramebufferFailsTheBindAndCleansUp) {
    gl.framebufferStatus = 0;
    EXPECT_THROW(g3d.bindTarget(std::make_shared<Image2D>(Image2D::RGB, 4, 4)),
                 base::IllegalStateException);
    // The bind has already created its GL objects when the status check fails, so it has to undo
    // them itself: after a failed bind there is no release to do it.
    EXPECT_TRUE(gl.framebuffers.empty());
    EXPECT_TRUE(gl.renderbuffers.empty());
    EXPECT_EQ(0, gl.boundFramebuffer);
    gl.framebufferStatus = GLApi::FRAMEBUFFER_COMPLETE;
    // Succeeds only if the failed attempt did not leave the renderer bound.
    EXPECT_NO_THROW(g3d.bindTarget(std::make_shared<Image2D>(Image2D::RGB, 4, 4)));
}

// Unscaled sprites keep their crop's pixel size around the projected origin.
TEST_F(Graphics3DTest, UnscaledSpriteRectangle) {
    struct Case {
        std::array<int32_t, 4> crop;
        int32_t width;
        int32_t height;
        float moveX;
        float moveY;
        int32_t skipPixels;
    };
    // Where the crop leaves the image, the missing part is cut off and the rest keeps its place. A
    // crop from -4 to 12 loses 4 columns, so the width is 12 and the left edge moves from -8 to
    // -4. From 20 to 36 the cut is at the image's right edge, 32, so the left edge stays at -8.
    const Case cases[] = {
        {{0, 0, 16, 16}, 16, 16, -8, 8, 0},
        {{-4, 0, 16, 16}, 12, 16, -4, 8, 0},
        {{20, 4, 16, 16}, 12, 16, -8, 8, 20},
    };
    useScreen();
    setCamera();
    auto image = std::make_shared<Image2D>(Image2D::RGB, 32, 32);
    auto sprite =
        std::make_shared<m3g::Sprite3D>(false, image, std::make_shared<m3g::Appearance>());
    g3d.bindTarget(screen);
    for (const Case& c : cases) {
        gl.pixelDraws.clear();
        sprite->setCrop(c.crop[0], c.crop[1], c.crop[2], c.crop[3]);
        g3d.render(std::shared_ptr<m3g::Node>(sprite), nullptr);
        ASSERT_EQ(1u, gl.pixelDraws.size());
        const auto& d = gl.pixelDraws[0];
        EXPECT_EQ(c.width, d.width);
        EXPECT_EQ(c.height, d.height);
        EXPECT_FLOAT_EQ(c.moveX, d.x);
        EXPECT_FLOAT_EQ(c.moveY, d.y);
        // Image rows run from the top while GL draws pixel rows upward, so the vertical zoom is
        // negative and the start lies half the height above the centre.
        EXPECT_EQ((std::pair<float, float>{1, -1}), d.zoom);
        EXPECT_EQ(c.skipPixels, d.unpack.at(GLApi::UNPACK_SKIP_PIXELS));
        // The row length is the image's full width, not the crop's, so that reading steps from one
        // image row to the next.
        EXPECT_EQ(32, d.unpack.at(GLApi::UNPACK_ROW_LENGTH));
    }
    // Left set, the row length would skew later uploads of other widths, so it has to be back at
    // 0.
    EXPECT_EQ(0, gl.pixelStore[GLApi::UNPACK_ROW_LENGTH]);
}

// A scaled sprite one unit wide, five units in front of a 60-degree camera,
// on a 320 x 240 viewport: 1 / (5 tan 30) of the half viewport each way.
TEST_F(Graphics3DTest, ScaledSpriteZoomsToItsProjectedSize) {
    useScreen();
    setCamera();
    auto image = std::make_shared<Image2D>(Image2D::RGB, 32, 32);
    auto sprite = std::make_shared<m3g::Sprite3D>(true, image, std::make_shared<m3g::Appearance>());
    g3d.bindTarget(screen);
    g3d.render(std::shared_ptr<m3g::Node>(sprite), nullptr);
    ASSERT_EQ(1u, gl.pixelDraws.size());
    const float ndc = 1 / (5 * std::tan(30 * 3.14159265f / 180));
    // About 0.346 * 160 = 55.4 pixels wide and 0.346 * 120 = 41.6 high. Over 32 texels that makes
    // zooms of 1.73 and -1.30.
    const float sw = ndc * 320 / 2;
    const float sh = ndc * 240 / 2;
    EXPECT_NEAR(sw / 32, gl.pixelDraws[0].zoom.first, 1e-4f);
    EXPECT_NEAR(-sh / 32, gl.pixelDraws[0].zoom.second, 1e-4f);
    EXPECT_NEAR(-sw / 2, gl.pixelDraws[0].x, 1e-3f);
    EXPECT_NEAR(sh / 2, gl.pixelDraws[0].y, 1e-3f);
    // The viewport grows by the sprite's size around the same centre.
    EXPECT_EQ((std::array<int32_t, 4>{
                  static_cast<int32_t>(-sw / 2),
                  DISPLAY_H - static_cast<int32_t>(-sh / 2) - static_cast<int32_t>(240 + sh),
                  static_cast<int32_t>(320 + sw), static_cast<int32_t>(240 + sh)}),
              gl.viewportBox);
}

TEST_F(Graphics3DTest, AlphaSpriteDrawsColourThenAlpha) {
    useScreen();
    setCamera();
    const std::vector<uint8_t> alpha(8 * 8, 200);
    auto image = std::make_shared<Image2D>(Image2D::ALPHA, 8, 8, alpha);
    auto rgb = std::make_shared<Image2D>(Image2D::RGB, 8, 8);
    g3d.bindTarget(screen);
    g3d.render(std::make_shared<m3g::Sprite3D>(false, image, std::make_shared<m3g::Appearance>()),
               nullptr);
    ASSERT_EQ(2u, gl.pixelDraws.size());
    // An alpha image carries no colour, so its colour and its alpha are written in two passes with
    // opposite masks.
    EXPECT_EQ((std::array<bool, 4>{true, true, true, false}), gl.pixelDraws[0].colorMask);
    EXPECT_EQ((std::array<bool, 4>{false, false, false, true}), gl.pixelDraws[1].colorMask);
    EXPECT_EQ(GLApi::ALPHA, gl.pixelDraws[0].format);
    gl.pixelDraws.clear();
    g3d.render(std::make_shared<m3g::Sprite3D>(false, rgb, std::make_shared<m3g::Appearance>()),
               nullptr);
    ASSERT_EQ(1u, gl.pixelDraws.size());
    // An image with colour needs a single pass with every channel open. This also shows that the
    // alpha sprite's masks did not stay in force.
    EXPECT_EQ((std::array<bool, 4>{true, true, true, true}), gl.pixelDraws[0].colorMask);
}

TEST_F(Graphics3DTest, PropertiesTable) {
    const auto p = Graphics3D::getProperties();
    EXPECT_EQ(12u, p.size());
    // The values have two types, and std::get throws when the stored type is not the one asked
    // for, so the type is checked along with the value.
    EXPECT_EQ(false, std::get<bool>(p.at(u"supportAntialiasing")));
    EXPECT_EQ(true, std::get<bool>(p.at(u"supportMipmapping")));
    EXPECT_EQ(8, std::get<int32_t>(p.at(u"maxLights")));
    EXPECT_EQ(256, std::get<int32_t>(p.at(u"maxSpriteCropDimension")));
    // The light count and this limit are the ones the tests above meet in practice: eight GL
    // lights in use and a 2000 pixel target cut to 1024.
    EXPECT_EQ(1024, std::get<int32_t>(p.at(u"maxViewportDimension")));
}

}  // namespace
