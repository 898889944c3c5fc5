/*
 * Compares drawing through OpenGL with drawing on a plain raster and requires the same pixels. A
 * comparison puts its drawing in one lambda: onRaster runs it with GLMaster::enabled off and
 * returns the reference, the test then runs it on screen(), and expectSame reads the result back.
 * The screen image, the GL switch and the font tables are static state, so the fixture installs
 * and removes the image around each test. Further tests bound the number of live glyph textures
 * and check which Graphics and images reach OpenGL.
 */
#include <gtest/gtest.h>

#include <set>

#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/core/Texture.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/gl/GLCalls.h"
#include "platform/raster/RasterGraphics.h"
#include "tests/support/GLTest.h"

namespace {

using host::GLMaster;
using lcdui::Font;
using lcdui::Graphics;
using lcdui::Image;

constexpr uint32_t PAPER = 0xFFFEFEFE;  // what cls leaves

// Fonts are cached in static members, so changing the name alone would leave glyphs of the
// previous set in use. Dropping every cached file and clearing the loaded flag makes the choice
// take effect; a test that calls this calls it again at its end.
void useSet(const std::string& set) {
    host::HostState::emuHandsetFont = set;
    for (Font::File* f :
         {&Font::emuFontSmallPlainCor, &Font::emuFontSmallBoldCor, &Font::emuFontMediumPlainCor,
          &Font::emuFontMediumBoldCor, &Font::emuFontLargePlainCor, &Font::emuFontLargeBoldCor,
          &Font::emuFontSmallPlainPng, &Font::emuFontSmallBoldPng, &Font::emuFontMediumPlainPng,
          &Font::emuFontMediumBoldPng, &Font::emuFontLargePlainPng, &Font::emuFontLargeBoldPng}) {
        f->reset();
    }
    Font::emuResourcesLoaded = false;
}

// The same drawing on the screen's Graphics through OpenGL and on a raster
// Graphics, pixel for pixel.
class GraphicsGLTest : public gltest::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        m_screen = Image::createImage(W, H);
        // The host's double buffer has to be this very image, since screen() returns its Graphics
        // and the tests expect that one to draw through OpenGL.
        host::HostState::doubleBufferImg = m_screen;
        host::HostState::doubleBufferGfx = m_screen->graphics;
        GLMaster::cls();
    }
    void TearDown() override {
        host::HostState::doubleBufferGfx = nullptr;
        host::HostState::doubleBufferImg = nullptr;
        GLTest::TearDown();
    }

    Graphics& screen() { return *m_screen->graphics; }

    // What the drawing gives on the raster path, over the paper GL starts with.
    platform::RasterImage onRaster(const std::function<void(Graphics&)>& draw) {
        // Off just while the reference is drawn. It must be on again before the same lambda runs
        // on the screen, or both sides would take the raster path and agree trivially.
        GLMaster::enabled = false;
        auto raster = std::make_shared<platform::RasterImage>(W, H, PAPER);
        Graphics g(std::make_shared<platform::RasterGraphics>(raster));
        g.setClip(0, 0, W, H);
        draw(g);
        GLMaster::enabled = true;
        return *raster;
    }

    void expectSame(const platform::RasterImage& expected) {
        const platform::RasterImage actual = drawn();
        int32_t differing = 0;
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                // The counter advances on every mismatch but only the first five are printed, so a
                // wholly wrong picture still reports its full count below without flooding the
                // log.
                if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ < 5) {
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << " GL "
                                  << actual.pixel(x, y) << " raster " << expected.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }

    std::shared_ptr<Image> m_screen;
};

TEST_F(GraphicsGLTest, DrawImageGivesTheRasterPathsPixels) {
    // Opaque and fully transparent pixels, centred on the anchor.
    auto picture = std::make_shared<platform::RasterImage>(7, 5, 0);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            // Leaves pixels such as (0,0), (2,1) and (1,2) fully transparent and makes the rest
            // opaque; (1,0) becomes 0xFF1E0040, since 1 * 30 is 0x1E.
            if ((x + y) % 3 != 0)
                picture->setPixel(
                    x, y, 0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 50) << 8 | 0x40);
        }
    }
    auto image = Image::createDecodedImage(picture);
    ASSERT_TRUE(image->glTexture);
    const auto draw = [&](Graphics& g) {
        g.drawImage(image, 10, 8, Graphics::HCENTER | Graphics::VCENTER);
        // Just the left 3 columns and top 2 rows of the 7 by 5 picture fit here.
        g.drawImage(image, W - 3, H - 2, Graphics::LEFT | Graphics::TOP);  // cut by the edge
    };
    const platform::RasterImage expected = onRaster(draw);
    // onRaster sets this clip on its own Graphics, so the screen needs the same one before the
    // lambda runs.
    screen().setClip(0, 0, W, H);
    draw(screen());
    expectSame(expected);
}

TEST_F(GraphicsGLTest, DrawStringGivesTheRasterPathsPixels) {
    useSet("NK-6600");
    const auto font = std::make_shared<Font>(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_SMALL);
    ASSERT_TRUE(font->emuFontImg);
    ASSERT_TRUE(font->emuFontImg->glTexture);
    const auto draw = [&](Graphics& g) {
        g.setFont(font);
        g.setColor(0x2050A0);
        g.setClip(0, 0, W, H - 4);
        g.drawString(u"Ab9", 2, 3, Graphics::LEFT | Graphics::TOP);
        g.setColor(0xC02000);
        g.drawString(u"x!", W - 2, H - 12, Graphics::RIGHT | Graphics::TOP);
    };
    const platform::RasterImage expected = onRaster(draw);
    draw(screen());
    expectSame(expected);
    // The clip of the caller is back after the glyphs' own.
    EXPECT_EQ(GLMaster::getClipHeight(), H - 4);
    useSet("");
}

TEST_F(GraphicsGLTest, LiveTexturesStayBoundedOverAThousandFontColours) {
    useSet("NK-6600");
    Font font(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_SMALL);
    ASSERT_TRUE(font.emuFontImg);
    const std::u16string text = u"a";
    std::set<uint32_t> names;
    for (int32_t i = 1; i <= 1000; ++i) {
        // The colour differs on every turn, from 0x000101 to 0x03E801, so a glyph image tinted for
        // one turn cannot serve the next.
        font.drawStringGL(&text, 0, 0, 0x000100 * i + 1);
        ASSERT_TRUE(font.emuFontImg->glTexture) << i;
        names.insert(static_cast<uint32_t>(font.emuFontImg->glTexture->textureID));
    }
    // Shows that textures really were replaced along the way; with a handful of names the bound
    // below would hold without proving anything.
    EXPECT_GT(names.size(), 900u);
    // OpenGL can answer whether a name is a texture only while a context is current.
    host::GLContextScope scope;
    size_t live = 0;
    for (uint32_t name : names) live += platform::gl::isTexture(name) ? 1 : 0;
    EXPECT_LE(live, size_t(Font::CACHE_SLOTS));
    useSet("");
}

TEST_F(GraphicsGLTest, OnlyTheScreenDrawsImagesThroughOpenGL) {
    auto picture = std::make_shared<platform::RasterImage>(2, 2, 0xFF0000FF);
    auto image = Image::createDecodedImage(picture);
    // A mutable image's Graphics draws into its own raster.
    auto offscreen = Image::createImage(4, 4);
    offscreen->getGraphics()->drawImage(image, 1, 1, 20);
    EXPECT_EQ(offscreen->buffImage->pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(pixel(1, 1), PAPER);
    // An image without a texture draws nothing on the screen.
    auto bare = std::make_shared<Image>();
    bare->image = picture;
    screen().drawImage(bare, 1, 1, 20);
    EXPECT_EQ(pixel(1, 1), PAPER);
    // The same call with a textured image does change the pixel, so the PAPER results above come
    // from the missing texture and the offscreen target, not from a misplaced draw.
    screen().drawImage(image, 1, 1, 20);
    EXPECT_EQ(pixel(1, 1), 0xFF0000FFu);
}

}  // namespace
