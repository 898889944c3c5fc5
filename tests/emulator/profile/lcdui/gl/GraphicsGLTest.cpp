#include <gtest/gtest.h>

#include <set>

#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/core/Texture.h"
#include "emulator/profile/extensions/nokia/DirectGraphics.h"
#include "emulator/profile/extensions/nokia/DirectUtils.h"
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

using core::GLMaster;
using lcdui::Font;
using lcdui::Graphics;
using lcdui::Image;

constexpr uint32_t PAPER = 0xFFFEFEFE;  // what cls leaves

void useSet(const std::string& set) {
    core::HostConfiguration::emuHandsetFont = set;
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
        freshScreen();
    }
    // A new screen image (no translation, no clip) on a cleared display.
    void freshScreen() {
        m_screen = Image::createImage(W, H);
        core::HostState::doubleBufferImg = m_screen;
        core::HostState::doubleBufferGfx = m_screen->graphics;
        GLMaster::cls();
    }
    void TearDown() override { GLTest::TearDown(); }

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

    // Pixel for pixel, or with every colour byte within `step` of the
    // raster's; then the alpha byte is left out, which the display does not
    // show and blends with the colour's factors.
    void expectSame(const platform::RasterImage& expected, int32_t step = 0) {
        const platform::RasterImage actual = drawn();
        const auto near = [step](uint32_t a, uint32_t b) {
            if (step == 0) return a == b;
            for (const int shift : {16, 8, 0}) {
                if (std::abs(int32_t(a >> shift & 255) - int32_t(b >> shift & 255)) > step)
                    return false;
            }
            return true;
        };
        int32_t differing = 0;
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                if (!near(actual.pixel(x, y), expected.pixel(x, y)) && differing++ < 5) {
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << " GL "
                                  << actual.pixel(x, y) << " raster " << expected.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }

    // The drawing on a fresh screen through OpenGL against the raster path.
    void expectLikeRaster(const std::function<void(Graphics&)>& draw, int32_t step = 0) {
        const platform::RasterImage expected = onRaster(draw);
        freshScreen();
        screen().setClip(0, 0, W, H);
        draw(screen());
        expectSame(expected, step);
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
    core::GLContextScope scope;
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

// What a drawing is checked under: the translation and the clip live in the
// context, and reach the OpenGL path as they reach the raster's.
struct Setting {
    const char* name;
    std::function<void(Graphics&)> apply;
};
const Setting kSettings[] = {
    {"plain", [](Graphics&) {}},
    {"translated", [](Graphics& g) { g.translate(5, -3); }},
    {"clip cutting", [](Graphics& g) { g.setClip(3, 4, 17, 11); }},
    {"clip narrowed",
     [](Graphics& g) {
         g.setClip(2, 2, 24, 18);
         g.clipRect(6, 1, 30, 12);
     }},
    {"translated clip",
     [](Graphics& g) {
         g.translate(-4, 2);
         g.setClip(5, 3, 20, 14);
     }},
};

struct Drawing {
    const char* name;
    std::function<void(Graphics&)> draw;
};

// Every shape the raster path rasterises, with the edge cases of sizes and
// angles, in a colour the back end's colour steps give exactly; a
// translucent colour draws opaque on both paths.
TEST_F(GraphicsGLTest, ShapesGiveTheRasterPathsPixels) {
    const Drawing shapes[] = {
        {"line", [](Graphics& g) { g.drawLine(2, 3, 28, 8); }},
        {"steep line backwards", [](Graphics& g) { g.drawLine(9, 21, 2, 3); }},
        {"level line", [](Graphics& g) { g.drawLine(2, 3, 20, 3); }},
        {"line of one pixel", [](Graphics& g) { g.drawLine(7, 7, 7, 7); }},
        {"line past the edges", [](Graphics& g) { g.drawLine(-20, 30, 50, -6); }},
        {"outline", [](Graphics& g) { g.drawRect(3, 2, 20, 15); }},
        {"outline of no size", [](Graphics& g) { g.drawRect(6, 6, 0, 0); }},
        {"outline of a negative size", [](Graphics& g) { g.drawRect(20, 15, -10, -8); }},
        {"triangle", [](Graphics& g) { g.fillTriangle(2, 3, 28, 8, 9, 21); }},
        {"triangle turning the other way", [](Graphics& g) { g.fillTriangle(9, 21, 28, 8, 2, 3); }},
        {"thin triangle", [](Graphics& g) { g.fillTriangle(1, 1, 30, 3, 15, 1); }},
        {"triangle on a line", [](Graphics& g) { g.fillTriangle(0, 0, 10, 10, 20, 20); }},
        {"triangle past the edges", [](Graphics& g) { g.fillTriangle(-10, 5, 40, 0, 16, 30); }},
        {"disc", [](Graphics& g) { g.fillArc(4, 3, 20, 16, 0, 360); }},
        {"pie", [](Graphics& g) { g.fillArc(4, 3, 20, 16, 30, 120); }},
        {"pie of a negative angle", [](Graphics& g) { g.fillArc(4, 3, 20, 16, 90, -135); }},
        {"pie of no angle", [](Graphics& g) { g.fillArc(4, 3, 20, 16, 45, 0); }},
        {"pie past a turn", [](Graphics& g) { g.fillArc(4, 3, 20, 16, 10, 400); }},
        {"disc of no width", [](Graphics& g) { g.fillArc(4, 3, 0, 16, 0, 360); }},
        {"disc of a negative size", [](Graphics& g) { g.fillArc(24, 19, -20, -16, 0, 360); }},
        {"circle", [](Graphics& g) { g.drawArc(4, 3, 20, 16, 0, 360); }},
        {"arc", [](Graphics& g) { g.drawArc(2, 2, 27, 19, 200, 100); }},
        {"arc of a negative angle", [](Graphics& g) { g.drawArc(2, 2, 27, 19, -30, -250); }},
        {"arc of no angle", [](Graphics& g) { g.drawArc(2, 2, 27, 19, 90, 0); }},
        {"arc of no size", [](Graphics& g) { g.drawArc(5, 5, 0, 0, 0, 360); }},
        {"rounded rectangle", [](Graphics& g) { g.fillRoundRect(3, 2, 25, 18, 10, 8); }},
        {"rounded rectangle, arcs past its size",
         [](Graphics& g) { g.fillRoundRect(3, 2, 25, 18, 60, 40); }},
        {"rounded rectangle, negative arcs",
         [](Graphics& g) { g.fillRoundRect(3, 2, 25, 18, -6, -6); }},
        {"rounded rectangle of no height", [](Graphics& g) { g.fillRoundRect(3, 2, 25, 0, 4, 4); }},
        {"rounded rectangle of a negative size",
         [](Graphics& g) { g.fillRoundRect(28, 20, -25, -18, 4, 4); }},
        {"rounded outline", [](Graphics& g) { g.drawRoundRect(3, 2, 25, 18, 10, 8); }},
        {"rounded outline one row high", [](Graphics& g) { g.drawRoundRect(3, 2, 25, 1, 6, 6); }},
        {"rounded outline of no size", [](Graphics& g) { g.drawRoundRect(6, 6, 0, 0, 4, 4); }},
        {"translucent colour",
         [](Graphics& g) {
             g.setColor(int32_t(0x40802040));
             g.fillArc(4, 3, 20, 16, 0, 360);
         }},
    };
    for (const Setting& setting : kSettings) {
        for (const Drawing& shape : shapes) {
            SCOPED_TRACE(testing::Message() << shape.name << ", " << setting.name);
            expectLikeRaster([&](Graphics& g) {
                setting.apply(g);
                g.setColor(0x406080);
                g.fillRect(0, 0, W, H);
                g.setColor(0x802040);
                shape.draw(g);
            });
        }
    }
}

// Pixels handed over as an array: opaque, translucent and transparent ones,
// rows further apart than their width, taken upwards with a negative scan
// length, made opaque without processAlpha; cut by the edge.
TEST_F(GraphicsGLTest, DrawRGBGivesTheRasterPathsPixels) {
    std::vector<int32_t> pixels(7 * 4);
    for (int32_t i = 0; i < int32_t(pixels.size()); ++i) {
        const uint32_t alpha = i % 5 == 0 ? 0 : i % 3 == 0 ? 0x60 : 0xFF;
        pixels[size_t(i)] = int32_t(alpha << 24 | uint32_t(i * 9) << 16 |
                                    uint32_t(200 - i * 5) << 8 | uint32_t(i * 7));
    }
    const Drawing drawings[] = {
        {"with alpha", [&](Graphics& g) { g.drawRGB(pixels, 1, 7, 3, 2, 6, 4, true); }},
        {"without alpha", [&](Graphics& g) { g.drawRGB(pixels, 1, 7, 3, 2, 6, 4, false); }},
        {"upwards", [&](Graphics& g) { g.drawRGB(pixels, 21, -7, 12, 9, 7, 3, true); }},
        {"past the edge", [&](Graphics& g) { g.drawRGB(pixels, 0, 7, W - 3, H - 2, 7, 4, true); }},
        {"of no size", [&](Graphics& g) { g.drawRGB(pixels, 0, 7, 3, 2, 0, 4, true); }},
    };
    for (const Setting& setting : kSettings) {
        for (const Drawing& drawing : drawings) {
            SCOPED_TRACE(testing::Message() << drawing.name << ", " << setting.name);
            // Translucent pixels blend within a step of the raster's rounding.
            expectLikeRaster(
                [&](Graphics& g) {
                    setting.apply(g);
                    g.setColor(0x406080);
                    g.fillRect(0, 0, W, H);
                    drawing.draw(g);
                },
                1);
        }
    }
}

// A 5 x 4 picture of colours no two pixels share, one of them transparent,
// and an opaque 4 x 4 one, whose texture has no transparent storage around
// it: every transform, anchors, regions reaching past the picture. A fill
// after each shows the colour drawRegion leaves (red after a transform it
// does not emulate).
TEST_F(GraphicsGLTest, DrawRegionGivesTheRasterPathsPixels) {
    auto picture = std::make_shared<platform::RasterImage>(5, 4);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            picture->setPixel(x, y,
                              0xFF000000u | uint32_t(x * 50) << 16 | uint32_t(y * 60) << 8 |
                                  uint32_t(x * 20 + y * 5));
        }
    }
    picture->setPixel(2, 1, 0);
    auto opaquePicture = std::make_shared<platform::RasterImage>(4, 4);
    for (int32_t i = 0; i < 16; ++i) {
        opaquePicture->setPixel(i % 4, i / 4, 0xFF000000u | uint32_t(i * 15) << 8 | 0x30);
    }
    opaquePicture->setOpaque(true);
    const auto image = Image::createDecodedImage(picture);
    const auto opaque = Image::createDecodedImage(opaquePicture);
    ASSERT_TRUE(image->glTexture && opaque->glTexture);
    constexpr int32_t CENTRE = Graphics::HCENTER | Graphics::VCENTER;
    constexpr int32_t FAR = Graphics::RIGHT | Graphics::BOTTOM;
    struct Case {
        std::shared_ptr<Image> src;
        int32_t xSrc, ySrc, w, h, transform, x, y, anchor;
    };
    const Case cases[] = {
        {image, 0, 0, 5, 4, 0, 3, 2, 0},
        {image, 1, 1, 3, 2, 0, 12, 10, CENTRE},
        {image, 0, 0, 5, 4, 1, 20, 20, FAR},
        {image, 1, 0, 4, 3, 2, 7, 5, 0},
        {image, 0, 0, 5, 4, 3, 9, 9, CENTRE},
        {image, 0, 0, 4, 4, 6, 4, 4, 0},     // square: exactly turned
        {image, 0, 0, 5, 3, 6, 10, 6, 0},    // stretched to the unturned box
        {image, -2, -1, 5, 4, 6, 16, 3, 0},  // partly outside the picture
        {image, 0, 0, 5, 4, 5, 6, 6, 0},
        {image, 1, 1, 3, 3, -1, 6, 6, 0},
        {image, -2, -1, 6, 4, 0, 3, 3, 0},
        {image, 3, 2, 4, 4, 3, 3, 3, 0},
        {opaque, 2, 1, 4, 4, 0, 5, 5, 0},
        {opaque, -1, 2, 4, 4, 2, 5, 5, 0},
        {opaque, 1, -2, 5, 5, 1, 5, 5, 0},
        {image, 0, 0, 5, 4, 0, W - 2, H - 3, 0},  // cut by the edge
        {image, 0, 0, 0, 4, 0, 3, 3, 0},
    };
    for (const Setting& setting : kSettings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.xSrc << "," << c.ySrc << " " << c.w << "x" << c.h << " transform "
                         << c.transform << " anchor " << c.anchor << ", " << setting.name);
            // The red of the outline comes a colour step below full.
            const bool emulated = (c.transform >= 0 && c.transform <= 3) || c.transform == 6;
            expectLikeRaster(
                [&](Graphics& g) {
                    setting.apply(g);
                    g.setColor(0x406080);
                    g.fillRect(0, 0, W, H);
                    g.setColor(0x208040);
                    g.drawRegion(c.src, c.xSrc, c.ySrc, c.w, c.h, c.transform, c.x, c.y, c.anchor);
                    g.fillRect(0, 0, 2, 2);
                },
                emulated ? 0 : 1);
        }
    }
}

// clipRect narrows the clip OpenGL drawing is cut to, fills, pictures,
// text and shapes alike, leaving the clip the getters give; the next
// setClip replaces it, and one that leaves nothing draws nothing.
TEST_F(GraphicsGLTest, ClipRectCutsOpenGLDrawingUntilTheNextSetClip) {
    useSet("NK-6600");
    const auto font = std::make_shared<Font>(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_SMALL);
    ASSERT_TRUE(font->emuFontImg);
    auto picture = std::make_shared<platform::RasterImage>(9, 7, 0xFF208040);
    picture->setOpaque(true);
    const auto image = Image::createDecodedImage(picture);
    int32_t clipX = -1, clipW = -1;
    expectLikeRaster([&](Graphics& g) {
        g.setClip(2, 2, 26, 18);
        g.clipRect(8, -5, 10, 40);
        clipX = g.getClipX();
        clipW = g.getClipWidth();
        g.setColor(0x406080);
        g.fillRect(0, 0, W, H);
        g.drawImage(image, 4, 3, 0);
        g.setColor(0x802040);
        g.fillArc(3, 9, 20, 12, 0, 360);
        g.setFont(font);
        g.setColor(0);
        g.drawString(u"WWW", 0, 12, Graphics::LEFT | Graphics::TOP);
        g.clipRect(40, 40, 5, 5);
        g.fillRect(0, 0, W, H);
        g.setClip(0, 20, W, 4);
        g.fillRect(0, 0, W, H);
    });
    EXPECT_EQ(clipX, 2);
    EXPECT_EQ(clipW, 26);
    useSet("");
}

// Fills, pictures and text move with the translation on the OpenGL path too.
TEST_F(GraphicsGLTest, TranslationMovesTheOtherOperationsAsOnTheRaster) {
    useSet("NK-6600");
    const auto font = std::make_shared<Font>(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_SMALL);
    ASSERT_TRUE(font->emuFontImg);
    auto picture = std::make_shared<platform::RasterImage>(6, 5, 0xFF208040);
    picture->setPixel(1, 1, 0);
    const auto image = Image::createDecodedImage(picture);
    expectLikeRaster([&](Graphics& g) {
        g.translate(7, -2);
        g.setClip(-3, 4, 22, 16);
        g.setColor(0x406080);
        g.fillRect(-10, 0, 12, 30);
        g.drawImage(image, 0, 6, 0);
        g.setFont(font);
        g.setColor(0);
        g.drawString(u"Ab", 6, 8, Graphics::LEFT | Graphics::TOP);
    });
    useSet("");
}

// The game's fades: a translucent colour set through DirectGraphics, then a
// fill over what the screen shows; the fill veils it on both paths alike, and
// the lcdui colour stays as it was.
TEST_F(GraphicsGLTest, ADirectGraphicsColourVeilsTheScreenAsOnTheRaster) {
    for (const uint32_t veil : {0x80000000u, 0xC0FFFFFFu, 0x01000000u, 0x00000000u}) {
        expectLikeRaster(
            [veil](Graphics& g) {
                g.setColor(0x303030);
                g.fillRect(0, 0, W, H);
                g.setColor(0xE0C040);
                g.fillRect(4, 3, 10, 8);
                extensions::nokia::DirectUtils::getDirectGraphics(g)->setARGBColor(int32_t(veil));
                g.fillRect(0, 0, W, H);
                EXPECT_EQ(g.getColor(), 0xE0C040);
            },
            1);
    }
}

}  // namespace
