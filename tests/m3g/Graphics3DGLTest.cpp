/*
 * Draws small scenes through the OpenGL back end and checks the resulting pixels, either against
 * stored pictures or against colours worked out by hand. A test builds a world, binds a target to
 * the one shared Graphics3D instance, renders and releases, and reads pixels after the release,
 * when the frame has reached its destination. Targets are 64 x 64 rasters or images drawn off
 * screen, or the display itself for the tests about sharing it with 2D drawing. Since the renderer
 * is shared between tests, the fixture unbinds it after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "RenderScenes.h"
#include "WriterScenes.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/GLContext.h"
#include "m3g/Graphics3D.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/Light.h"
#include "m3g/Loader.h"
#include "m3g/Material.h"
#include "m3g/Mesh.h"
#include "m3g/RayIntersection.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Sprite3D.h"
#include "m3g/Texture2D.h"
#include "m3g/Transform.h"
#include "m3g/World.h"
#include "platform/gl/GLCalls.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"
#include "tests/support/GLTest.h"
#include "tests/support/GoldenImage.h"
#include "tools/scene-writer/DemoScene.h"

namespace {

// Side of the square off-screen targets, in pixels. The centre, 32, falls on a pixel boundary, and
// the arithmetic below counts on it: an unscaled 16 pixel sprite covers columns 24 to 39 exactly.
constexpr int32_t SIZE = 64;

using m3g::Graphics3D;
using m3g::Image2D;
using m3g::Transform;

std::shared_ptr<lcdui::Graphics> canvas(uint32_t fill = 0xFF000000u) {
    auto g = std::make_shared<lcdui::Graphics>(std::make_shared<platform::RasterGraphics>(
        std::make_shared<platform::RasterImage>(SIZE, SIZE, fill)));
    // The renderer takes its default viewport from the clip and copies back nothing outside it, so
    // the clip has to span the whole raster for a full picture.
    g->setClip(0, 0, SIZE, SIZE);
    return g;
}

// The reference points into the raster held by the Graphics, so the Graphics must outlive it. A
// temporary such as pixelsOf(renderWorld(world)) is good for one full expression; tests that read
// over several statements store the picture first.
const platform::RasterImage& pixelsOf(const std::shared_ptr<lcdui::Graphics>& g) {
    return *g->sg->target();
}

// Drops the alpha byte, so 0xFFFF0000 and 0x00FF0000 both compare as 0xFF0000.
uint32_t rgb(const platform::RasterImage& image, int32_t x, int32_t y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

// Every distinct colour of the picture with its pixel count.
std::map<uint32_t, int32_t> histogram(const platform::RasterImage& image) {
    std::map<uint32_t, int32_t> counts;
    // A colour met for the first time enters the map with count zero before it is incremented, so
    // the counts add up to width times height.
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x) ++counts[rgb(image, x, y)];
    return counts;
}

// The renderer on the OpenGL back end's display (llvmpipe, RGBA8 and a
// 24-bit depth buffer checked by the fixture). Scenes are drawn off screen
// into 64 x 64 rasters, whose framebuffer is RGBA8 with 24-bit depth too.
class Graphics3DGLTest : public gltest::GLTest {
  protected:
    // A failed assertion or an exception can leave a test with its target still bound, and the
    // next bind would then throw. Releasing while nothing is bound does nothing, so this is right
    // after a complete test too. It runs before the base class takes its own part down.
    void TearDown() override {
        Graphics3D::getInstance().releaseTarget();
        GLTest::TearDown();
    }
};

std::shared_ptr<m3g::Mesh> colouredQuad(float x0, float y0, float x1, float y1, float z,
                                        uint32_t rgb, int32_t layer = 0) {
    // Callers pass a plain RGB value and the top byte is forced to 0xFF, so 0x00FF00 becomes
    // 0xFF00FF00. The quad is not lit, which lets tests compare drawn pixels with the very number
    // they passed in.
    return m3gtest::makeQuad({.x0 = x0,
                              .y0 = y0,
                              .x1 = x1,
                              .y1 = y1,
                              .z = z,
                              .argb = static_cast<int32_t>(0xFF000000u | rgb),
                              .layer = layer});
}

std::shared_ptr<lcdui::Graphics> renderWorld(const std::shared_ptr<m3g::World>& world) {
    auto g = canvas();
    Graphics3D& g3d = Graphics3D::getInstance();
    // The picture is returned after the release because that is the step that copies the frame
    // into the raster. If render throws, for example because the world has no active camera, the
    // target stays bound until TearDown.
    g3d.bindTarget(g);
    g3d.render(world);
    g3d.releaseTarget();
    return g;
}

}  // namespace

TEST_F(Graphics3DGLTest, LitMesh) {
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), true);
    world->addChild(m3gtest::makeGrid(4, 4, true));
    EXPECT_TRUE(testsupport::matchesGolden(pixelsOf(renderWorld(world)), "m3g-lit-grid"));
}

TEST_F(Graphics3DGLTest, TexturedMesh) {
    std::vector<uint8_t> checker(8 * 8 * 3);
    for (int32_t i = 0; i < 64; ++i) {
        // Column plus row decides the colour: texel 0 (column 0, row 0) sums to 0 and is yellow,
        // texel 8 (column 0, row 1) sums to 1 and is blue.
        const bool on = ((i % 8) + (i / 8)) % 2 == 0;
        checker[size_t(i) * 3] = on ? 255 : 0;
        checker[size_t(i) * 3 + 1] = on ? 255 : 0;
        checker[size_t(i) * 3 + 2] = on ? 0 : 255;
    }
    auto texture =
        std::make_shared<m3g::Texture2D>(std::make_shared<Image2D>(Image2D::RGB, 8, 8, checker));
    // Nearest filtering keeps each texel a flat block with no mixed colours at the borders, and
    // replacing rather than modulating keeps the quad's own colour out of the picture.
    texture->setFiltering(m3g::Texture2D::FILTER_BASE_LEVEL, m3g::Texture2D::FILTER_NEAREST);
    texture->setBlending(m3g::Texture2D::FUNC_REPLACE);
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), false);
    world->addChild(m3gtest::makeQuad({.texture = texture}));
    EXPECT_TRUE(testsupport::matchesGolden(pixelsOf(renderWorld(world)), "m3g-textured-quad"));
}

TEST_F(Graphics3DGLTest, EqualKeysDrawInQueueOrderAndLayersInKeyOrder) {
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), false);
    // Coplanar: with LEQUAL the later draw wins where they overlap.
    // One unit is about 18.5 pixels at this distance.
    world->addChild(colouredQuad(-1, -1, -0.6f, -0.6f, 0, 0x00FF00, 1));
    world->addChild(colouredQuad(-1, -1, 0.5f, 0.5f, 0, 0xFF0000));
    world->addChild(colouredQuad(-0.5f, -0.5f, 1, 1, 0, 0x0000FF));
    const auto picture = renderWorld(world);
    const auto& image = pixelsOf(picture);
    // Half the viewport spans 3 tan 30 = 1.73 units, hence 32 / 1.73 = 18.5 pixels per unit. Pixel
    // (17, 47) is then near (-0.8, -0.8), where green and red overlap; the centre lies in red and
    // blue; and (20, 36) is near (-0.62, -0.24), left of blue's edge at -0.5 and above green's at
    // -0.6, so red alone covers it.
    EXPECT_EQ(0x00FF00u, rgb(image, SIZE / 2 - 15, SIZE / 2 + 15)) << "layer 1 drawn last";
    EXPECT_EQ(0x0000FFu, rgb(image, SIZE / 2, SIZE / 2)) << "queued after red";
    EXPECT_EQ(0xFF0000u, rgb(image, SIZE / 2 - 12, SIZE / 2 + 4));
}

TEST_F(Graphics3DGLTest, AtMostEightLights) {
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), false);
    // Ten lights are two more than are used at once. Ambient light needs no direction or distance,
    // so each one that counts adds the same 0x10 to every channel.
    for (int32_t i = 0; i < 10; ++i) {
        auto light = std::make_shared<m3g::Light>();
        light->setMode(m3g::Light::AMBIENT);
        light->setColor(0x101010);
        world->addChild(light);
    }
    auto mesh = m3gtest::makeQuad({});
    auto material = std::make_shared<m3g::Material>();
    material->setColor(m3g::Material::AMBIENT, 0xFFFFFF);
    // With the diffuse colour black, the pixel shows the sum of the ambient lights and nothing
    // else.
    material->setColor(m3g::Material::DIFFUSE, 0);
    mesh->getAppearance(0)->setMaterial(material);
    world->addChild(mesh);
    const auto picture = renderWorld(world);
    const uint32_t centre = rgb(pixelsOf(picture), SIZE / 2, SIZE / 2);
    // Eight lights give 8 * 16 = 128, while all ten would give 160, far outside the tolerance of 2
    // that is left for rounding.
    EXPECT_NEAR(8 * 16, int(centre & 0xFF), 2);
}

TEST_F(Graphics3DGLTest, BackgroundRepeatAndCrop) {
    std::vector<uint8_t> tile(4 * 4 * 3);
    for (size_t i = 0; i < 16; ++i) {
        // Each texel gets a colour of its own, so a shifted or mirrored tile shows in the picture.
        // Texel 5, for instance, is (80, 175, 64). The largest index, 15, gives 240 and 15, so no
        // channel wraps.
        tile[i * 3] = static_cast<uint8_t>(i * 16);
        tile[i * 3 + 1] = static_cast<uint8_t>(255 - i * 16);
        tile[i * 3 + 2] = static_cast<uint8_t>((i % 4) * 64);
    }
    auto background = std::make_shared<m3g::Background>();
    background->setImage(std::make_shared<Image2D>(Image2D::RGB, 4, 4, tile));
    background->setImageMode(m3g::Background::REPEAT, m3g::Background::REPEAT);
    // The crop starts inside the tile and is twice its size, so it takes columns 1 to 8 of an
    // image with columns 0 to 3. It can be filled only by repeating the image, and the repeat
    // starts at an offset.
    background->setCrop(1, 1, 8, 8);
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), false);
    world->setBackground(background);
    EXPECT_TRUE(
        testsupport::matchesGolden(pixelsOf(renderWorld(world)), "m3g-background-repeat-crop"));
}

TEST_F(Graphics3DGLTest, UnscaledSpriteCoversItsCropExactly) {
    const std::vector<uint8_t> red(16 * 16 * 3, 0);
    std::vector<uint8_t> pixels = red;
    // The copy starts all black, so setting every third byte turns it pure red.
    for (size_t i = 0; i < 256; ++i) pixels[i * 3] = 255;
    auto sprite = std::make_shared<m3g::Sprite3D>(
        false, std::make_shared<Image2D>(Image2D::RGB, 16, 16, pixels),
        std::make_shared<m3g::Appearance>());
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), false);
    world->addChild(sprite);
    const auto picture = renderWorld(world);
    const auto& image = pixelsOf(picture);
    for (int32_t y = 0; y < SIZE; ++y)
        for (int32_t x = 0; x < SIZE; ++x) {
            // The sprite sits at the world's origin, which projects to the centre of the picture.
            // Sixteen pixels around 32 give the half-open range 24 to 40 on both axes, so a shift
            // by a single pixel fails.
            const bool inside =
                x >= SIZE / 2 - 8 && x < SIZE / 2 + 8 && y >= SIZE / 2 - 8 && y < SIZE / 2 + 8;
            // An assertion rather than an expectation, so a misplaced sprite reports its first
            // wrong pixel instead of up to 4096 of them.
            ASSERT_EQ(inside ? 0xFF0000u : 0u, rgb(image, x, y)) << x << "," << y;
        }
}

// An ALPHA image draws its colour pass (no colour: black) and then its
// alpha pass (the image's alpha) into an RGBA target.
TEST_F(Graphics3DGLTest, AlphaSpriteWritesColourThenAlpha) {
    const std::vector<uint8_t> alpha(16 * 16, 200);
    auto sprite = std::make_shared<m3g::Sprite3D>(
        false, std::make_shared<Image2D>(Image2D::ALPHA, 16, 16, alpha),
        std::make_shared<m3g::Appearance>());
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), false);
    world->addChild(sprite);
    auto background = std::make_shared<m3g::Background>();
    // In alpha, red, green, blue order this is 64, 255, 128, 32. The alpha differs from both 255
    // and the sprite's 200, so the checks can tell which write reached the alpha channel.
    background->setColor(static_cast<int32_t>(0x40FF8020u));
    world->setBackground(background);
    auto target = std::make_shared<Image2D>(Image2D::RGBA, SIZE, SIZE);
    Graphics3D& g3d = Graphics3D::getInstance();
    g3d.bindTarget(target);
    g3d.render(world);
    g3d.releaseTarget();
    // The image holds the frame only after releaseTarget, so the pixels are fetched here and not
    // before.
    const auto pixels = target->getImage();
    const auto at = [&](int32_t x, int32_t y) {
        const size_t i = static_cast<size_t>(y * SIZE + x) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    // The first two points are the sprite's centre and its first covered pixel, (24, 24). The next
    // two, at columns 23 and 40, lie just outside its left and right edges and must show the
    // background untouched, alpha included.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 200}), at(SIZE / 2, SIZE / 2));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 200}), at(SIZE / 2 - 8, SIZE / 2 - 8));
    EXPECT_EQ((std::vector<int>{255, 128, 32, 64}), at(SIZE / 2 - 9, SIZE / 2));
    EXPECT_EQ((std::vector<int>{255, 128, 32, 64}), at(SIZE / 2 + 8, SIZE / 2));
}

TEST_F(Graphics3DGLTest, OverlappingTrianglesAgreeInBothDrawOrders) {
    const auto near = colouredQuad(-1, -1, 0.5f, 0.5f, 0.5f, 0xFF0000);
    const auto far = colouredQuad(-0.5f, -0.5f, 1, 1, -0.5f, 0x00FF00);
    std::vector<std::shared_ptr<lcdui::Graphics>> pictures;
    // Both quads cover the middle of the picture at different depths, so the depth test and not
    // the draw order must decide what is seen.
    for (const auto& order : {std::vector{near, far}, std::vector{far, near}}) {
        auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), false);
        for (const auto& m : order) world->addChild(m);
        pictures.push_back(renderWorld(world));
        // The same two meshes go into the second world, and a node can have only one parent at a
        // time, so they are taken out of the first.
        for (const auto& m : order) world->removeChild(m);
    }
    // The histograms tell which colours gained or lost pixels when this fails. The comparison
    // below is the stricter one, since it covers position and alpha as well.
    EXPECT_EQ(histogram(pixelsOf(pictures[0])), histogram(pixelsOf(pictures[1])));
    const auto& a = pixelsOf(pictures[0]);
    const auto& b = pixelsOf(pictures[1]);
    EXPECT_TRUE(std::equal(a.pixels(), a.pixels() + SIZE * SIZE, b.pixels()));
}

TEST_F(Graphics3DGLTest, ImmediateAndRetainedAgree) {
    auto camera = m3gtest::makeCamera(3);
    auto world = m3gtest::makeWorld(camera, true);
    auto grid = m3gtest::makeGrid(4, 4, true);
    grid->setTranslation(0.25f, 0, 0);
    world->addChild(grid);
    const auto retained = renderWorld(world);

    auto immediate = canvas();
    Graphics3D& g3d = Graphics3D::getInstance();
    Transform cameraAt;
    // The immediate path takes its placement from the caller, so the camera's and the grid's own
    // transforms are read out here and passed along. Without the grid's, it would be drawn at the
    // origin instead of 0.25 to the right.
    camera->getCompositeTransform(&cameraAt);
    g3d.setCamera(camera, &cameraAt);
    // The renderer is shared and keeps its lights between frames, so leftovers have to go before
    // the single default light is added.
    g3d.resetLights();
    g3d.addLight(std::make_shared<m3g::Light>(), nullptr);
    Transform gridAt;
    grid->getCompositeTransform(&gridAt);
    g3d.bindTarget(immediate);
    // Rendering a world clears the target first, while drawing a single submesh does not, so the
    // immediate path has to clear for itself.
    g3d.clear(nullptr);
    g3d.render(grid->getVertexBuffer(), grid->getIndexBuffer(0), grid->getAppearance(0), &gridAt);
    g3d.releaseTarget();
    const auto& a = pixelsOf(retained);
    const auto& b = pixelsOf(immediate);
    EXPECT_TRUE(std::equal(a.pixels(), a.pixels() + SIZE * SIZE, b.pixels()));
}

TEST_F(Graphics3DGLTest, PickingFindsTheNodeWhoseColourIsDrawn) {
    auto camera = m3gtest::makeCamera(3);
    auto world = m3gtest::makeWorld(camera, false);
    std::map<m3g::Node*, uint32_t> colours;
    const auto add = [&](const std::shared_ptr<m3g::Node>& node, uint32_t colour) {
        world->addChild(node);
        // Maps the node that a pick reports to the colour it draws. The raw pointer stays valid as
        // a key because the world holds the node.
        colours[node.get()] = colour;
    };
    add(colouredQuad(-1, -1, 0.3f, 0.3f, 0, 0xFF0000), 0xFF0000);
    add(colouredQuad(-0.3f, -0.3f, 1, 1, 0.4f, 0x00FF00), 0x00FF00);
    add(colouredQuad(-0.8f, 0.2f, 0.8f, 0.9f, -0.4f, 0x0000FF), 0x0000FF);
    // A white sprite with a transparent 8 x 8 hole in its middle.
    std::vector<uint8_t> rgba(16 * 16 * 4, 255);
    // Clears the alpha of texels 4 to 11 on both axes. With the threshold at 0.5 those texels must
    // be neither drawn nor picked.
    for (int32_t y = 4; y < 12; ++y)
        for (int32_t x = 4; x < 12; ++x) rgba[size_t(y * 16 + x) * 4 + 3] = 0;
    auto appearance = std::make_shared<m3g::Appearance>();
    auto mode = std::make_shared<m3g::CompositingMode>();
    mode->setAlphaThreshold(0.5f);
    appearance->setCompositingMode(mode);
    auto sprite = std::make_shared<m3g::Sprite3D>(
        true, std::make_shared<Image2D>(Image2D::RGBA, 16, 16, rgba), appearance);
    // 32 pixels wide, so its edges and its hole's fall between the sampled pixels.
    sprite->setTranslation(0, 0, 3 - 1 / std::tan(3.14159265f / 6));
    add(sprite, 0xFFFFFF);

    const auto picture = renderWorld(world);
    const auto& image = pixelsOf(picture);
    int32_t spriteHits = 0;
    int32_t throughHole = 0;
    for (int32_t y = 2; y < SIZE; y += 4) {
        for (int32_t x = 2; x < SIZE; x += 4) {
            m3g::RayIntersection ri;
            // The ray goes through the pixel's centre, the point at which the rasterizer samples
            // it. Pixel 2 gives 2.5 / 64 = 0.039 in x, and row 2 gives 0.961 in y.
            const float px = (static_cast<float>(x) + 0.5f) / SIZE;
            // Picking counts y from the bottom of the viewport.
            const float py = 1 - (static_cast<float>(y) + 0.5f) / SIZE;
            const bool hit = world->pick(-1, px, py, camera.get(), &ri);
            const uint32_t drawn = rgb(image, x, y);
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            if (!hit) {
                // A ray that hits nothing must belong to a pixel that kept the black the frame was
                // cleared to.
                EXPECT_EQ(0u, drawn);
                continue;
            }
            EXPECT_EQ(colours.at(ri.getIntersected()), drawn);
            spriteHits += ri.getIntersected() == sprite.get();
            // Counts samples near the centre where something other than the sprite was picked.
            // Columns and rows 30 and 34 qualify, all of them inside the hole. Without this count
            // and the one before it, the test would also pass if the sprite were missing
            // altogether.
            throughHole += ri.getIntersected() != sprite.get() && std::abs(x - SIZE / 2) <= 2 &&
                           std::abs(y - SIZE / 2) <= 2;
        }
    }
    EXPECT_GT(spriteHits, 0);
    EXPECT_GT(throughHole, 0) << "the hole shows and picks what lies behind";
}

TEST_F(Graphics3DGLTest, SceneFromACompressedSection) {
    struct Case {
        const char* golden;
        std::vector<int8_t> file;
        // Where the camera is moved to, when it is.
        std::optional<float> cameraZ;
        // Colours that must cover part of the picture.
        std::vector<uint32_t> drawn;
    };
    const Case cases[] = {
        // The written camera sits inside the mesh's wave; step back to see it whole.
        {"m3g-loaded-compressed-scene", m3gtest::writeMeshScene(300).file, 25.0f, {}},
        // Three unlit and lit squares at different depths over a background.
        {"m3g-loaded-demo-scene",
         scenewriter::writeDemoScene(scenewriter::SceneWriter::Compression::ZLIB),
         std::nullopt,
         {0x203040, 0xD02020, 0x20B040, 0x3060FF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        std::shared_ptr<m3g::World> world;
        // A file can have several roots, so the world is found by its type. The bytes belong to
        // the table entry, which outlives the load.
        for (const auto& root : m3g::Loader::load(std::span<const int8_t>(c.file), 0)) {
            if (auto w = std::dynamic_pointer_cast<m3g::World>(root)) world = w;
        }
        ASSERT_NE(nullptr, world);
        if (c.cameraZ) world->getActiveCamera()->setTranslation(0, 0, *c.cameraZ);
        const auto picture = renderWorld(world);
        const auto& image = pixelsOf(picture);
        const auto counts = histogram(image);
        // A background and one flat colour would make two entries, so more than two means that
        // something further was drawn.
        EXPECT_GT(counts.size(), 2u) << "the mesh is drawn";
        for (const uint32_t colour : c.drawn) {
            // The map is const, so a colour that is absent is looked up with count first, as at
            // would throw.
            EXPECT_GT(counts.count(colour) ? counts.at(colour) : 0, 40) << std::hex << colour;
        }
        EXPECT_TRUE(testsupport::matchesGolden(image, c.golden));
    }
}

namespace {

// The screen's Graphics on the GL path, drawn in place on the display.
std::shared_ptr<lcdui::Graphics> onScreen() {
    auto screen = std::make_shared<lcdui::Graphics>(std::make_shared<platform::RasterGraphics>(
        std::make_shared<platform::RasterImage>(gltest::GLTest::W, gltest::GLTest::H)));
    screen->setClip(0, 0, gltest::GLTest::W, gltest::GLTest::H);
    // Registering this Graphics as the screen's is what sets it apart from the rasters of
    // canvas(), which are drawn off screen.
    core::HostState::doubleBufferGfx = screen;
    return screen;
}

// A lit red square over a blue background.
std::shared_ptr<m3g::World> squareOverBlue() {
    auto world = m3gtest::makeWorld(m3gtest::makeCamera(3), true);
    world->addChild(m3gtest::makeQuad({.argb = static_cast<int32_t>(0xFFFF0000u), .lit = true}));
    auto background = std::make_shared<m3g::Background>();
    background->setColor(static_cast<int32_t>(0xFF0000FFu));
    world->setBackground(background);
    return world;
}

// 0x00FF00 as the back end stores it.
constexpr uint32_t GREEN = 0xFF000000u | gltest::glByte(255) << 8;

void expectNear(uint32_t expected, uint32_t actual, int tolerance, const char* what) {
    // Compares red, green and blue one by one, so an error in one channel cannot carry into the
    // next. Alpha is not compared.
    for (const int shift : {16, 8, 0}) {
        EXPECT_NEAR(int(expected >> shift & 255), int(actual >> shift & 255), tolerance)
            << what << std::hex << ": expected " << expected << ", drawn " << actual;
    }
}

}  // namespace

// On the display itself: the frame shows in the viewport, and the 2D state
// the back end keeps is the same after release as before binding, down to
// the colour set for the next fill.
TEST_F(Graphics3DGLTest, DisplayKeepsTheTwoDimensionalState) {
    using platform::gl::Capability;
    auto screen = onScreen();
    // The clip, the colour and its half alpha are set before the snapshot, so the frame has a
    // definite 2D state to leave intact.
    core::GLMaster::setClip(2, 3, 20, 10);
    core::GLMaster::setColor(static_cast<int32_t>(0x80FFFF00u));
    const auto snapshot = [] {
        core::GLContextScope scope;
        std::vector<int64_t> state;
        for (const Capability c :
             {Capability::Blend, Capability::AlphaTest, Capability::Texture2D,
              Capability::ScissorTest, Capability::DepthTest, Capability::Dither,
              Capability::Multisample, Capability::CullFace}) {
            state.push_back(platform::gl::isEnabled(c));
        }
        for (const auto f : platform::gl::blendFunc()) state.push_back(static_cast<int64_t>(f));
        state.push_back(static_cast<int64_t>(platform::gl::texEnvMode()));
        state.push_back(platform::gl::depthFunc());
        for (const int32_t v : platform::gl::scissorBox()) state.push_back(v);
        // The colour is kept as floats. Rounding it to steps of 1/256 lets it join the integer
        // list, where one equality covers the whole state.
        for (const float c : core::GLMaster::currentColor) state.push_back(std::lround(c * 256));
        return state;
    };
    const auto before = snapshot();

    Graphics3D& g3d = Graphics3D::getInstance();
    g3d.bindTarget(screen);
    g3d.render(squareOverBlue());
    g3d.releaseTarget();
    EXPECT_EQ(before, snapshot());
    EXPECT_EQ(0xFF0000FFu, pixel(2, 3)) << "the background cleared the viewport";

    // The translucent colour set before the frame still blends.
    core::GLMaster::fillRect(2, 3, 2, 2);
    // An alpha of 0x80 is about one half, so yellow brings red and green to about 127 and leaves
    // about 128 of the blue.
    expectNear(0xFF7F7F80u, pixel(2, 3), 2, "half yellow over blue");
    // A fill of negative width covers the same pixels as its positive twin.
    core::GLMaster::setColor(0x00FF00);
    // Starting at x 7 and going back 4 pixels covers columns 3 to 6 in rows 4 and 5. Column 7
    // stays blue, and so does (2, 5), which lies outside the yellow square as well.
    core::GLMaster::fillRect(7, 4, -4, 2);
    EXPECT_EQ(GREEN, pixel(3, 4));
    EXPECT_EQ(GREEN, pixel(6, 5));
    EXPECT_EQ(0xFF0000FFu, pixel(7, 4));
    EXPECT_EQ(0xFF0000FFu, pixel(2, 5));
}

// The 3D frame is the first drawing after a present: the HUD drawn over it
// must not clear it away.
TEST_F(Graphics3DGLTest, HudAfterTheFirstThreeDimensionalDrawingKeepsIt) {
    auto screen = onScreen();
    core::GLMaster::cls();
    // Presenting here puts the back end at the start of a frame, so the 3D drawing in the loop
    // comes first. The second round starts the same way from the present at the end of the first.
    core::GLMaster::presentFrame();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Graphics3D& g3d = Graphics3D::getInstance();
        g3d.bindTarget(screen);
        g3d.render(squareOverBlue());
        g3d.releaseTarget();
        core::GLMaster::setClip(0, 0, W, H);
        core::GLMaster::setColor(0x00FF00);
        core::GLMaster::fillRect(0, 0, W, 3);
        EXPECT_EQ(GREEN, pixel(0, 0)) << "the HUD bar";
        EXPECT_EQ(0xFF0000FFu, pixel(0, H - 1)) << "the background";
        // Shading may touch the other channels, so just the red one is checked.
        EXPECT_EQ(0xFF0000u, pixel(W / 2, H / 2) & 0xFF0000u) << "the lit square";
        core::GLMaster::presentFrame();
    }
}

// The skeleton's nodes are drawn with the mesh, so they are picked with it.
TEST_F(Graphics3DGLTest, PickingFindsWhatASkeletonDraws) {
    auto camera = m3gtest::makeCamera(3);
    auto world = m3gtest::makeWorld(camera, false);
    auto skin = colouredQuad(-1, -1, -0.2f, 1, 0, 0xFF0000);
    auto skeleton = std::make_shared<m3g::Group>();
    auto bone = std::make_shared<m3g::Group>();
    auto limb = colouredQuad(0.2f, -1, 1, 1, 0, 0x00FF00);
    skeleton->addChild(bone);
    bone->addChild(limb);
    auto mesh = std::make_shared<m3g::SkinnedMesh>(skin->getVertexBuffer(), skin->getIndexBuffer(0),
                                                   skin->getAppearance(0), skeleton);
    // Binds all four skin vertices to the bone with its pose at this moment as the rest pose. The
    // bone must be moved afterwards: moved before, the new place would count as rest and the skin
    // would not follow.
    mesh->addTransform(bone, 1, 0, 4);
    world->addChild(mesh);
    // The bone moves the skin and the limb alike, up and to the left.
    bone->setTranslation(-0.1f, 0.1f, 0);

    const auto picture = renderWorld(world);
    const auto& image = pixelsOf(picture);
    std::map<uint32_t, int32_t> picked;
    for (int32_t y = 2; y < SIZE; y += 4) {
        for (int32_t x = 2; x < SIZE; x += 4) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            m3g::RayIntersection ri;
            const float px = (static_cast<float>(x) + 0.5f) / SIZE;
            const float py = 1 - (static_cast<float>(y) + 0.5f) / SIZE;
            const uint32_t drawn = rgb(image, x, y);
            // The limb's left edge moves from about pixel 35.7 to 33.8, so the samples in column
            // 34 belong to it only once the bone has moved. A pick that ignored the bone would
            // miss there while the pixel is green.
            if (!world->pick(-1, px, py, camera.get(), &ri)) {
                EXPECT_EQ(0u, drawn);
                continue;
            }
            // Any other node maps to white, which nothing in this scene draws, so an unexpected
            // pick fails the comparison.
            const uint32_t colour = ri.getIntersected() == mesh.get()   ? 0xFF0000u
                                    : ri.getIntersected() == limb.get() ? 0x00FF00u
                                                                        : 0xFFFFFFu;
            EXPECT_EQ(colour, drawn);
            ++picked[colour];
        }
    }
    EXPECT_GT(picked[0xFF0000u], 0);
    EXPECT_GT(picked[0x00FF00u], 0);
}

// Loading, drawing and dropping a scene again and again leaves no GL
// texture names behind.
TEST_F(Graphics3DGLTest, DroppedScenesGiveTheirTextureNamesBack) {
    const std::vector<int8_t> file = m3gtest::writeTexturedScene(4);
    const auto liveNames = [] {
        core::GLContextScope scope;
        int32_t count = 0;
        // Asks GL about each name in the range instead of trusting the renderer's own bookkeeping.
        // Name 0 is left out because it is not a generated texture.
        for (uint32_t name = 1; name < 4096; ++name) count += platform::gl::isTexture(name);
        return count;
    };
    const auto cycle = [&](const std::shared_ptr<lcdui::Graphics>& target) {
        // Each call loads the file anew, so the textures are new objects, and they are dropped
        // when the loaded roots go out of scope.
        for (const auto& root : m3g::Loader::load(std::span<const int8_t>(file), 0)) {
            if (auto world = std::dynamic_pointer_cast<m3g::World>(root)) {
                Graphics3D& g3d = Graphics3D::getInstance();
                g3d.bindTarget(target);
                g3d.render(world);
                g3d.releaseTarget();
            }
        }
    };
    auto screen = onScreen();
    // One frame per kind of target lets anything created once and kept exist before the first
    // count.
    cycle(canvas());
    cycle(screen);
    const int32_t before = liveNames();
    for (int i = 0; i < 20; ++i) {
        // Names of dropped textures are deleted at the next binding, so the last scene's may still
        // be alive at a count. Round 19 is odd and draws to the screen, as the cycle before the
        // first count did, so both counts are taken at the same stage.
        cycle(i % 2 == 0 ? canvas() : screen);
    }
    EXPECT_EQ(before, liveNames()) << "names before " << before;
}
