#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "base/Errors.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/Texture.h"
#include "platform/gl/GLCalls.h"
#include "platform/null/HeadlessWindowSystem.h"
#include "platform/sdl/SdlOffscreenGLDisplay.h"
#include "tests/support/GLTest.h"

namespace {

using core::GLMaster;
using gltest::glByte;
namespace gl = platform::gl;

// 255/256 of the full 255 is about 254.004, which is stored as 254, or 0xFE. Being unlike pure
// white, it also tells a cls apart from a buffer cleared to 0xFFFFFFFF.
constexpr uint32_t CLS_WHITE = 0xFFFEFEFE;  // cls draws 255/256 grey-white

// Components must already lie in 0 to 255: nothing is masked, and a larger value would spill into
// its neighbour.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The colour GL stores for a profile colour drawn opaque.
uint32_t stored(uint32_t color) {
    return rgb(glByte(color >> 16 & 255), glByte(color >> 8 & 255), glByte(color & 255));
}

// Allows a difference of one per channel, since blended values may round either way. Channels are
// compared separately because 0x0100 and 0x00FF are close as numbers but far apart as colours.
// Alpha is not compared.
void expectNear(uint32_t actual, uint32_t expected, const std::string& what) {
    for (int shift : {16, 8, 0}) {
        const int a = int(actual >> shift & 255), e = int(expected >> shift & 255);
        EXPECT_NEAR(a, e, 1) << what << std::hex << " actual " << actual << " expected "
                             << expected;
    }
}

class GLMasterTest : public gltest::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        GLMaster::cls();
    }
    static void fill(uint32_t color, int32_t x, int32_t y, int32_t w, int32_t h) {
        GLMaster::setColor(static_cast<int32_t>(color));
        GLMaster::fillRect(x, y, w, h);
    }
    // A frame drawn after an all-red one was presented, as it stands while
    // being drawn or, presented at once, as the display shows it.
    static platform::RasterImage frameAfterRed(bool presentAtOnce,
                                               const std::function<void()>& draw) {
        fill(0xFF0000, 0, 0, W, H);
        GLMaster::presentFrame();
        GLMaster::setClip(0, 0, W, H);
        draw();
        if (!presentAtOnce) return drawn();
        GLMaster::presentFrame();
        return *GLMaster::readDisplay();
    }
};

TEST_F(GLMasterTest, ClipBecomesTheScissorBoxInGLCoordinates) {
    struct Case {
        int32_t x, y, w, h;
        std::array<int32_t, 4> box;
    };
    const Case cases[] = {
        {1, 2, 3, 4, {1, H - 2 - 4, 3, 4}},
        {0, 0, W, H, {0, 0, W, H}},
        {5, 20, 10, 10, {5, -6, 10, 10}},
    };
    for (const Case& c : cases) {
        GLMaster::setClip(c.x, c.y, c.w, c.h);
        core::GLContextScope scope;
        EXPECT_TRUE(gl::isEnabled(gl::Capability::ScissorTest));
        EXPECT_EQ(gl::scissorBox(), c.box) << c.x << "," << c.y;
        EXPECT_EQ(GLMaster::getClipX(), c.x);
        EXPECT_EQ(GLMaster::getClipHeight(), c.h);
    }
}

// The rectangle covers columns 4 to 8 and rows 3 to 4, with the far edges excluded. The probes sit
// directly beside its edges, where an offset of one pixel in either direction would show.
TEST_F(GLMasterTest, FillCoversItsPixelsAndNoOthers) {
    GLMaster::setClip(0, 0, W, H);
    fill(0xFF0000, 4, 3, 5, 2);
    for (int32_t y = 3; y < 5; ++y) {
        for (int32_t x = 4; x < 9; ++x) EXPECT_EQ(pixel(x, y), stored(0xFF0000)) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{3, 3}, {9, 3}, {4, 2}, {4, 5}, {8, 5}}) {
        EXPECT_EQ(pixel(x, y), CLS_WHITE) << x << "," << y;
    }
    // The clip cuts the next fill.
    GLMaster::setClip(0, 0, 6, H);
    fill(0x0000FF, 0, 0, W, H);
    EXPECT_EQ(pixel(5, 10), stored(0x0000FF));
    EXPECT_EQ(pixel(6, 10), CLS_WHITE);
}

// A top byte of 0 means opaque, so plain 0xRRGGBB values work as colours. A partial alpha holds
// for one fill and then returns to opaque, while the colour itself stays.
TEST_F(GLMasterTest, ColourAlphaZeroIsOpaqueAndHalfAlphaLastsOneFill) {
    fill(0x000000, 0, 0, W, H);
    fill(0x00FFFFFF, 0, 0, 2, 2);
    EXPECT_EQ(pixel(0, 0), stored(0xFFFFFF));
    fill(0x80FFFFFF, 4, 0, 2, 2);
    expectNear(pixel(4, 0), rgb(127, 127, 127), "half white over black");
    // Same colour, no new setColor: the alpha went back to 1.0.
    GLMaster::fillRect(8, 0, 2, 2);
    EXPECT_EQ(pixel(8, 0), stored(0xFFFFFF));
}

TEST_F(GLMasterTest, EveryEffectBlendsOnceOverKnownColours) {
    constexpr uint32_t dst = 0x4080C0;
    constexpr uint32_t src = 0x80603020;  // alpha 0.5
    const float d[3] = {glByte(0x40) / 255.f, glByte(0x80) / 255.f, glByte(0xC0) / 255.f};
    const float s[3] = {glByte(0x60) / 255.f, glByte(0x30) / 255.f, glByte(0x20) / 255.f};
    const float a = glByte(0x80) / 255.f;
    struct Case {
        int32_t effect;
        float (*blend)(float source, float dest, float alpha);
    };
    const Case cases[] = {
        {1, [](float source, float dest, float) { return source + dest; }},
        {2, [](float source, float dest, float) { return source * (1 - source) + dest * dest; }},
        {3, [](float source, float dest, float alpha) { return source * alpha + dest; }},
        {4, [](float, float, float) { return 0.0f; }},
        {5, [](float source, float dest, float alpha) { return source * alpha + dest; }},
        {6,
         [](float source, float dest, float alpha) { return source * alpha + dest * (1 - alpha); }},
        {9, [](float source, float dest, float) { return source + dest * (1 - dest); }},
    };
    for (const Case& c : cases) {
        GLMaster::cls();
        fill(dst, 0, 0, W, H);
        GLMaster::setGraphicsEffect(c.effect);
        fill(src, 0, 0, 4, 4);
        uint32_t expected = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
            float v = c.effect == 4 ? d[i] * s[i] : c.blend(s[i], d[i], a);
            v = std::min(1.0f, std::max(0.0f, v));
            expected |= uint32_t(v * 255 + 0.5f) << (16 - 8 * i);
        }
        expectNear(pixel(1, 1), expected, "effect " + std::to_string(c.effect));
        EXPECT_EQ(GLMaster::getGraphicsEffect(), 0);
        // The next fill is plain again: opaque, unblended.
        fill(0x102030, 4, 0, 4, 4);
        EXPECT_EQ(pixel(5, 1), stored(0x102030)) << "after effect " << c.effect;
    }
}

// The effect has to end even when there is nothing to draw. Otherwise it would stay pending and
// blend the next, unrelated draw.
TEST_F(GLMasterTest, NullTextureDrawsNothingAndEndsTheEffect) {
    const platform::RasterImage before = drawn();
    GLMaster::setGraphicsEffect(GLMaster::GL_EFFECT_COLOR_ADDITIVE);
    GLMaster::drawImage(nullptr, 0, 0);
    GLMaster::drawImageRect(nullptr, 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(GLMaster::getGraphicsEffect(), 0);
    const platform::RasterImage after = drawn();
    EXPECT_TRUE(std::equal(before.pixels(), before.pixels() + W * H, after.pixels()));
}

TEST_F(GLMasterTest, ImageCoversItsPictureUprightInPowerOfTwoStorage) {
    // 10 x 5 in 16 x 8 storage: top row red, the rest green, opaque.
    platform::RasterImage picture(10, 5, 0xFF00FF00);
    for (int32_t x = 0; x < 10; ++x) picture.setPixel(x, 0, 0xFFFF0000);
    // An opaque picture has no alpha to blend with, so the expected values below are the exact
    // colours of the picture.
    picture.setOpaque(true);
    auto texture = GLMaster::createTexture(picture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->texWidth, 16);
    EXPECT_FLOAT_EQ(texture->widthRatio, 10.f / 16);
    EXPECT_FLOAT_EQ(texture->heightRatio, 5.f / 8);
    // At 5,5 the picture fills columns 5 to 14 and rows 5 to 9. A red row at y 5 shows that it is
    // not upside down, and a clean column 15 shows that the unused part of the 16 x 8 storage
    // isn't drawn.
    GLMaster::drawImage(texture.get(), 5, 5);
    EXPECT_EQ(pixel(5, 5), 0xFFFF0000);
    EXPECT_EQ(pixel(14, 5), 0xFFFF0000);
    EXPECT_EQ(pixel(5, 6), 0xFF00FF00);
    EXPECT_EQ(pixel(14, 9), 0xFF00FF00);
    for (auto [x, y] : {std::pair{4, 5}, {15, 5}, {5, 4}, {5, 10}}) {
        EXPECT_EQ(pixel(x, y), CLS_WHITE) << x << "," << y;
    }
}

// Scaled up, each texel covers a block of its own colour, as the raster
// path's nearest-neighbour scaling gives it, with no blend of neighbours.
TEST_F(GLMasterTest, ZoomedImageKeepsEveryTexelsColourInItsBlock) {
    // 2 x 2: red, green over blue, white.
    platform::RasterImage picture(2, 2);
    picture.setPixel(0, 0, 0xFFFF0000);
    picture.setPixel(1, 0, 0xFF00FF00);
    picture.setPixel(0, 1, 0xFF0000FF);
    picture.setPixel(1, 1, 0xFFFFFFFF);
    picture.setOpaque(true);
    auto texture = GLMaster::createTexture(picture);
    ASSERT_TRUE(texture);
    for (const float zoom : {2.0f, 3.0f}) {
        GLMaster::cls();
        GLMaster::setZoomLevel(zoom);
        GLMaster::drawImage(texture.get(), 1, 1);
        GLMaster::setZoomLevel(1.0f);
        const auto block = int32_t(zoom);
        for (int32_t y = 0; y < 2 * block; ++y) {
            for (int32_t x = 0; x < 2 * block; ++x) {
                EXPECT_EQ(pixel(1 + x, 1 + y), picture.pixel(x / block, y / block))
                    << "zoom " << zoom << " at " << x << "," << y;
            }
        }
    }
}

// A texel of alpha 0 leaves the pixel under it as it was, drawn plain or
// under any effect, whatever colour the picture keeps in it.
TEST_F(GLMasterTest, TransparentTexelsLeaveThePixelUnderEveryEffect) {
    platform::RasterImage picture(2, 1);
    picture.setPixel(0, 0, 0x00FFFFFF);  // transparent, colour kept
    picture.setPixel(1, 0, 0xFF000000);
    auto texture = GLMaster::createTexture(picture);
    ASSERT_TRUE(texture);
    for (const int32_t effect : {0, 1, 2, 3, 4, 5, 6, 9}) {
        GLMaster::cls();
        fill(0x4080C0, 0, 0, W, H);
        GLMaster::setGraphicsEffect(effect);
        GLMaster::drawImage(texture.get(), 3, 3);
        EXPECT_EQ(pixel(3, 3), stored(0x4080C0)) << "effect " << effect;
        GLMaster::setGraphicsEffect(effect);
        GLMaster::drawImageWithin(texture.get(), 6, 3, 6, 3, 2, 1);
        EXPECT_EQ(pixel(6, 3), stored(0x4080C0)) << "cut, effect " << effect;
    }
}

TEST_F(GLMasterTest, LeavingA3DFrameRestoresTheClipsScissorBoxAndState) {
    GLMaster::setClip(2, 3, 4, 5);
    {
        // What a 3D pass leaves behind.
        core::GLContextScope scope;
        GLMaster::begin3DFrame(GLMaster::Frame3D::OFFSCREEN);
        gl::scissor(0, 0, 1, 1);
        gl::ortho2D(1, 1);
        gl::setEnabled(gl::Capability::DepthTest, true);
        gl::setEnabled(gl::Capability::CullFace, true);
        gl::setEnabled(gl::Capability::Dither, false);
        gl::blendFunc(gl::BlendFactor::One, gl::BlendFactor::One);
        GLMaster::end3DFrame();
    }
    {
        core::GLContextScope scope;
        EXPECT_EQ(gl::scissorBox(), (std::array<int32_t, 4>{2, H - 3 - 5, 4, 5}));
        EXPECT_FALSE(gl::isEnabled(gl::Capability::DepthTest));
        EXPECT_FALSE(gl::isEnabled(gl::Capability::CullFace));
        EXPECT_TRUE(gl::isEnabled(gl::Capability::Dither));
        EXPECT_EQ(gl::blendFunc(),
                  (std::array{gl::BlendFactor::SrcAlpha, gl::BlendFactor::OneMinusSrcAlpha}));
    }
    fill(0x0000FF, 0, 0, W, H);
    EXPECT_EQ(pixel(2, 3), stored(0x0000FF));
    EXPECT_EQ(pixel(5, 7), stored(0x0000FF));
    EXPECT_EQ(pixel(6, 7), CLS_WHITE);
    EXPECT_EQ(pixel(2, 8), CLS_WHITE);
}

// Only the first row is red, so a frame read back bottom row first would show red at the wrong
// end.
TEST_F(GLMasterTest, PresentedFrameIsReadBackTopRowFirstAndTheNextStartsCleared) {
    fill(0xFF0000, 0, 0, W, 1);
    GLMaster::presentFrame();
    EXPECT_EQ(GLMaster::getClipWidth(), W);
    auto shown = GLMaster::readDisplay();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixel(0, 0), stored(0xFF0000));
    EXPECT_EQ(shown->pixel(W - 1, 0), stored(0xFF0000));
    EXPECT_EQ(shown->pixel(0, 1), CLS_WHITE);
    // The next drawing begins on a white buffer.
    fill(0x00FF00, 0, H - 1, 1, 1);
    // Pure white and not CLS_WHITE: the buffer was cleared by presenting the frame, without a call
    // to cls. Only the bottom left pixel has been drawn since.
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFFF);
    EXPECT_EQ(pixel(0, H - 1), stored(0x00FF00));
}

// After a present, a fill of the whole display stands for the clear only
// where it sets every pixel: a translucent fill, one with an effect or one
// cut by the clip still lands on the cleared buffer, not on the last frame.
TEST_F(GLMasterTest, AFrameStartingWithAFillOfTheWholeDisplayShowsNoneOfTheLast) {
    struct Case {
        const char* name;
        uint32_t colour;
        int32_t effect, clipW;
        uint32_t inside, outside;  // at (0, 0) and at (W - 1, 0)
    };
    const uint32_t whiteOverWhite = 0xFFFEFEFE;
    const Case cases[] = {
        {"opaque", 0x102030, 0, W, stored(0x102030), stored(0x102030)},
        {"translucent", 0x80000000, 0, W, 0xFF7F7F7F, 0xFF7F7F7F},
        {"additive", 0x000000, GLMaster::GL_EFFECT_COLOR_ADDITIVE, W, whiteOverWhite,
         whiteOverWhite},
        {"clipped", 0x102030, 0, W - 1, stored(0x102030), CLS_WHITE},
    };
    for (const Case& c : cases) {
        GLMaster::cls();
        fill(0xFF0000, 0, 0, W, H);  // the last frame: red everywhere
        GLMaster::presentFrame();
        GLMaster::setClip(0, 0, c.clipW, H);
        GLMaster::setGraphicsEffect(c.effect);
        fill(c.colour, 0, 0, W, H);
        expectNear(pixel(0, 0), c.inside, std::string(c.name) + " inside ");
        expectNear(pixel(W - 1, 0), c.outside, std::string(c.name) + " outside ");
    }
}

// Stripes across the whole width begin a frame with their clear put off:
// they stay as drawn, the rows between them and the rest come out cleared,
// and nothing of the last frame shows, whether the frame goes on with other
// drawing or is presented as it is.
TEST_F(GLMasterTest, RowsSetByOpaqueStripesKeepThemAndTheOtherRowsAreCleared) {
    for (const bool presentAtOnce : {false, true}) {
        SCOPED_TRACE(presentAtOnce ? "presented" : "drawn on");
        const platform::RasterImage shown = frameAfterRed(presentAtOnce, [] {
            fill(0x0000FF, 0, 4, W, 4);
            fill(0x00FF00, -3, 0, W + 6, 4);  // wider than the display, above the first
            fill(0x000000, 0, 20, W, 2);      // apart from them
        });
        const auto at = [&shown](int32_t x, int32_t y) { return shown.pixel(x, y); };
        for (int32_t y = 0; y < H; ++y) {
            const uint32_t expected = y < 4    ? stored(0x00FF00)
                                      : y < 8  ? stored(0x0000FF)
                                      : y < 20 ? 0xFFFFFFFF
                                      : y < 22 ? stored(0x000000)
                                               : 0xFFFFFFFF;
            EXPECT_EQ(at(0, y), expected) << "row " << y;
            EXPECT_EQ(at(W - 1, y), expected) << "row " << y;
        }
        GLMaster::cls();
    }
}

// A picture of one colour, opaque unless a pixel is given another alpha;
// the raster does not know it is opaque, so the loader has to find out.
std::shared_ptr<core::Texture> pictureOf(int32_t w, int32_t h, uint32_t colour,
                                         uint32_t oddPixel = 0) {
    platform::RasterImage picture(w, h, colour);
    if (oddPixel) picture.setPixel(1, 1, oddPixel);
    picture.setOpaque(false);
    return GLMaster::createTexture(picture);
}

// Pictures draw unblended only where every texel drawn is opaque and no
// effect asks for a blend: a translucent texel among opaque ones, storage
// past the picture's edge and an effect over an opaque picture all blend.
TEST_F(GLMasterTest, OnlyWhatIsTranslucentIsBlended) {
    constexpr uint32_t under = 0x4080C0;
    const auto opaque = pictureOf(3, 3, 0xFF204060);
    const auto oneTranslucent = pictureOf(3, 3, 0xFF204060, 0x80FFFFFF);
    ASSERT_TRUE(opaque && oneTranslucent);
    EXPECT_TRUE(opaque->opaque);
    EXPECT_FALSE(oneTranslucent->opaque);
    fill(under, 0, 0, W, H);

    GLMaster::drawImage(oneTranslucent.get(), 0, 0);
    EXPECT_EQ(pixel(0, 0), 0xFF204060u);
    expectNear(pixel(1, 1), rgb(0xA0, 0xC0, 0xE0), "half white over the fill");

    // Columns 3 and 4 lie in the transparent storage right of the picture.
    GLMaster::drawImageRect(opaque.get(), 0, 0, 5, 3, 10, 0);
    EXPECT_EQ(pixel(12, 1), 0xFF204060u);
    EXPECT_EQ(pixel(13, 1), stored(under));
    EXPECT_EQ(pixel(14, 1), stored(under));

    struct Case {
        int32_t effect;
        uint32_t expected;  // the picture 0x204060 drawn over `under`
    };
    const Case cases[] = {
        {GLMaster::GL_EFFECT_COLOR_ADDITIVE, rgb(0x60, 0xC0, 0xFF)},
        {GLMaster::GL_EFFECT_TRANSLUCENCY, rgb(0x60, 0xC0, 0xFF)},
        // Modulated by the colour's half alpha: half the picture over the rest.
        {GLMaster::GL_EFFECT_COLOR_MODULATION, rgb(0x30, 0x60, 0x90)},
        {GLMaster::GL_EFFECT_ALPHA_ADDITIVE, rgb(0x50, 0xA0, 0xF0)},
    };
    for (const Case& c : cases) {
        fill(under, 0, 4, W, 4);
        GLMaster::setColor(int32_t(0x80FFFFFFu));
        GLMaster::setGraphicsEffect(c.effect);
        GLMaster::drawImage(opaque.get(), 0, 4);
        expectNear(pixel(1, 5), c.expected, "effect " + std::to_string(c.effect));
        // The next picture is plain again.
        GLMaster::setColor(0xFFFFFF);
        GLMaster::drawImage(opaque.get(), 4, 4);
        EXPECT_EQ(pixel(5, 5), 0xFF204060u) << "after effect " << c.effect;
    }
}

// Opaque pictures across the whole width put the frame's clear off as
// opaque fills do: the rows they set keep them, the rest come out cleared,
// and a picture that blends, one narrower than the display or one under a
// narrower clip still lands on the cleared buffer, not on the last frame.
TEST_F(GLMasterTest, OpaquePicturesAcrossTheWidthStandForTheClearOfTheirRows) {
    const auto wide = pictureOf(W + 4, 3, 0xFF204060);
    const auto wideTranslucent = pictureOf(W, 3, 0xFF204060, 0x00FFFFFF);
    const auto narrow = pictureOf(W - 1, 3, 0xFF102030);
    ASSERT_TRUE(wide && wideTranslucent && narrow);
    for (const bool presentAtOnce : {false, true}) {
        SCOPED_TRACE(presentAtOnce ? "presented" : "drawn on");
        const platform::RasterImage shown = frameAfterRed(presentAtOnce, [&] {
            GLMaster::drawImage(wide.get(), -2, 3);
            GLMaster::drawImage(wide.get(), -2, 6);
            GLMaster::drawImage(wideTranslucent.get(), 0, 9);
            GLMaster::drawImage(narrow.get(), 0, 12);
            GLMaster::setClip(0, 0, W - 1, H);
            GLMaster::drawImage(wide.get(), -2, 15);
            GLMaster::setClip(0, 0, W, H);
        });
        const auto at = [&shown](int32_t x, int32_t y) { return shown.pixel(x, y); };
        for (int32_t y = 0; y < H; ++y) {
            const bool picture = (y >= 3 && y < 12) || (y >= 15 && y < 18);
            const uint32_t left = picture             ? 0xFF204060u
                                  : y >= 12 && y < 15 ? 0xFF102030u
                                                      : 0xFFFFFFFFu;
            const uint32_t right = y >= 3 && y < 12 ? 0xFF204060u : 0xFFFFFFFFu;
            EXPECT_EQ(at(0, y), left) << "row " << y;
            EXPECT_EQ(at(W - 1, y), right) << "row " << y;
        }
        // The transparent texel of the translucent picture shows the clear.
        EXPECT_EQ(at(1, 10), 0xFFFFFFFFu);
        GLMaster::cls();
    }
}

// 2D drawing between the start and the end of a 3D frame finds whatever
// state the renderer left, and the drawing after the frame the state before.
TEST_F(GLMasterTest, DrawingInsideAndAfterA3DFrameSetsTheStateItNeeds) {
    const auto opaque = pictureOf(2, 2, 0xFF204060);
    const auto translucent = pictureOf(2, 2, 0x80FFFFFF);
    ASSERT_TRUE(opaque && translucent);
    fill(0x000000, 0, 0, W, H);
    GLMaster::drawImage(opaque.get(), 0, 0);  // blending off before the frame
    {
        core::GLContextScope scope;
        GLMaster::begin3DFrame(GLMaster::Frame3D::OFFSCREEN);
        gl::setEnabled(gl::Capability::Blend, true);
        gl::blendFunc(gl::BlendFactor::One, gl::BlendFactor::One);
        gl::setEnabled(gl::Capability::Texture2D, false);
        gl::texEnvMode(gl::TexEnvMode::Modulate);
        GLMaster::setColor(0x101010);
        GLMaster::drawImage(opaque.get(), 4, 0);
        GLMaster::drawImage(translucent.get(), 8, 0);
        GLMaster::end3DFrame();
    }
    EXPECT_EQ(pixel(4, 0), 0xFF204060u);
    expectNear(pixel(8, 0), rgb(0x7F, 0x7F, 0x7F), "half white over black");
    GLMaster::drawImage(translucent.get(), 12, 0);
    GLMaster::drawImage(opaque.get(), 16, 0);
    expectNear(pixel(12, 0), rgb(0x7F, 0x7F, 0x7F), "half white over black, after");
    EXPECT_EQ(pixel(16, 0), 0xFF204060u);
}

// A display whose context cannot be made.
class FailingDisplay final : public platform::GLDisplay {
  public:
    void create(int32_t, int32_t) override {
        throw base::IllegalStateException("no compatibility context");
    }
    void destroy() override {}
    bool isCreated() const override { return false; }
    void makeCurrent() override {}
    void releaseCurrent() override {}
    void swapBuffers() override {}
    void setFullScreen(bool) override {}
    bool isCloseRequested() const override { return false; }
    bool isVisible() const override { return true; }
    bool isActive() const override { return true; }
    bool isDirty() const override { return false; }
};

TEST(GLMasterStartTest, FailedContextGivesTheAlertAndTheRasterPath) {
    gltest::GLTest::installHeadless();
    auto& windows = dynamic_cast<platform::HeadlessWindowSystem&>(platform::windowSystem());
    const size_t messagesBefore = windows.messages().size();
    FailingDisplay failing;
    platform::installGLDisplay(&failing);
    GLMaster::enabled = true;
    testing::internal::CaptureStdout();
    GLMaster::initialize();
    const std::string out = testing::internal::GetCapturedStdout();
    gltest::GLTest::installHeadless();

    EXPECT_FALSE(GLMaster::initialized);
    EXPECT_FALSE(GLMaster::enabled);
    EXPECT_NE(out.find("OGL Error\n"), std::string::npos) << out;
    EXPECT_NE(out.find("no compatibility context"), std::string::npos) << out;
    const auto messages = windows.messages();
    ASSERT_EQ(messages.size(), messagesBefore + 1);
    EXPECT_EQ(messages.back().first, "Warning");
    EXPECT_EQ(messages.back().second,
              "Try installing the lastest video card drivers to get the best graphical effects.");
    // Nothing reaches a display that is not there.
    EXPECT_FALSE(GLMaster::createTexture(platform::RasterImage(2, 2)));
    GLMaster::fillRect(0, 0, 1, 1);
}

}  // namespace
