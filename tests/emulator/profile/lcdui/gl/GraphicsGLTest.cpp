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
#include "toolkit/ByteArrayInputStream.h"
#include "toolkit/DataInputStream.h"
#include "toolkit/ImageFont.h"

namespace {

using host::GLMaster;
using lcdui::Font;
using lcdui::Graphics;
using lcdui::Image;

constexpr uint32_t PAPER = 0xFFFEFEFE;  // what cls leaves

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
        host::HostState::doubleBufferImg = m_screen;
        host::HostState::doubleBufferGfx = m_screen->graphics;
        GLMaster::cls();
    }
    void TearDown() override { GLTest::TearDown(); }

    Graphics& screen() { return *m_screen->graphics; }

    // What the drawing gives on the raster path, over the paper GL starts with.
    platform::RasterImage onRaster(const std::function<void(Graphics&)>& draw) {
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
            if ((x + y) % 3 != 0)
                picture->setPixel(
                    x, y, 0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 50) << 8 | 0x40);
        }
    }
    auto image = Image::createDecodedImage(picture);
    ASSERT_TRUE(image->glTexture);
    const auto draw = [&](Graphics& g) {
        g.drawImage(image, 10, 8, Graphics::HCENTER | Graphics::VCENTER);
        g.drawImage(image, W - 3, H - 2, Graphics::LEFT | Graphics::TOP);  // cut by the edge
    };
    const platform::RasterImage expected = onRaster(draw);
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

// A glyph strip of 16 x 9 with a pattern no two pixels share nearby and
// transparent holes; a table of three 5 x 9 glyphs with their own ascents.
toolkit::ImageFont stripFont() {
    auto picture = std::make_shared<platform::RasterImage>(16, 9, 0);
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            if ((x * 3 + y) % 4 != 0)
                picture->setPixel(x, y, 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 28));
        }
    }
    auto be16 = [](int32_t v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
    // count, spacing, ascent, descent; one run of 'a'..'c': x, y, width, height, ascent.
    std::string table = be16(3) + char(0) + char(7) + char(2) + char(3) + be16('a');
    for (const auto& [x, ascent] : {std::pair{0, 7}, {5, 5}, {10, 9}})
        table += char(x) + be16(0) + char(5) + char(9) + char(ascent);
    toolkit::DataInputStream in(std::make_unique<toolkit::ByteArrayInputStream>(
        std::vector<int8_t>(table.begin(), table.end())));
    return toolkit::ImageFont(Image::createDecodedImage(picture), &in, nullptr, 0, -1);
}

// Clips that cut glyphs on every side, through both kinds of text.
TEST_F(GraphicsGLTest, ClippedTextGivesTheRasterPathsPixels) {
    useSet("NK-6600");
    const auto font = std::make_shared<Font>(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_SMALL);
    ASSERT_TRUE(font->emuFontImg && font->emuFontImg->glTexture);
    toolkit::ImageFont strip = stripFont();
    struct Clip {
        int32_t x, y, w, h;
    };
    for (const Clip c : {Clip{3, 4, 9, 6}, Clip{7, 0, 1, H}, Clip{0, 9, W, 2}, Clip{14, 14, 30, 30},
                         Clip{5, 5, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const auto draw = [&](Graphics& g) {
            g.setClip(c.x, c.y, c.w, c.h);
            g.setFont(font);
            g.setColor(0x2050A0);
            g.drawString(u"Ab9", 2, 3, Graphics::LEFT | Graphics::TOP);
            strip.drawString(g, u"abcab", 1, 12, Graphics::LEFT | Graphics::TOP);
            g.setColor(0xC02000);
            g.drawString(u"x!", 17, 9, Graphics::LEFT | Graphics::TOP);
            // Whatever comes after the text keeps the caller's clip (in black,
            // which the back end's colour steps give exactly).
            g.setColor(0);
            g.fillRect(0, H - 3, W, 3);
        };
        const platform::RasterImage expected = onRaster(draw);
        GLMaster::cls();
        draw(screen());
        expectSame(expected);
    }
    useSet("");
}

TEST_F(GraphicsGLTest, LiveTexturesStayBoundedOverAThousandFontColours) {
    useSet("NK-6600");
    Font font(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_SMALL);
    ASSERT_TRUE(font.emuFontImg);
    const std::u16string text = u"a";
    std::set<uint32_t> names;
    for (int32_t i = 1; i <= 1000; ++i) {
        font.drawStringGL(&text, 0, 0, 0x000100 * i + 1);
        ASSERT_TRUE(font.emuFontImg->glTexture) << i;
        names.insert(static_cast<uint32_t>(font.emuFontImg->glTexture->textureID));
    }
    EXPECT_GT(names.size(), 900u);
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
    screen().drawImage(image, 1, 1, 20);
    EXPECT_EQ(pixel(1, 1), 0xFF0000FFu);
}

}  // namespace
