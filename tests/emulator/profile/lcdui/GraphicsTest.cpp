/*
 * Exercises lcdui::Graphics by drawing into small off-screen images and comparing the resulting
 * pixels, mostly as rows of characters that pixelMap derives from kKeys. The fixture supplies a
 * white 10 x 10 canvas and its Graphics, and some tests swap in a smaller pair. Many checks
 * separate two layers of state: the fields Graphics reports through its getters, and the raster
 * context in sg that does the drawing, which can hold a different colour or clip. The last tests
 * turn on the static GLMaster::enabled flag and check which drawing still lands in the raster.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/Errors.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/support/PixelMap.h"

namespace {

using core::HostConfiguration;
using core::HostState;
using lcdui::Graphics;
using lcdui::Image;
using Rows = std::vector<std::string>;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

// Source pixels of the region tests: a 3 x 2 picture a b c / d e f.
std::shared_ptr<Image> letters() {
    // Six opaque pixels of 4 bytes make the 24 bytes copied below. Only image is filled in and
    // buffImage stays null, so tests that need a raster copy add one themselves.
    const std::vector<int32_t> px = {int32_t(0xFF0000A0), int32_t(0xFF0000B0), int32_t(0xFF0000C0),
                                     int32_t(0xFF0000D0), int32_t(0xFF0000E0), int32_t(0xFF0000F0)};
    auto img = std::make_shared<Image>();
    img->image = std::make_shared<platform::RasterImage>(3, 2);
    std::memcpy(img->image->pixels(), px.data(), 24);
    return img;
}

const std::map<uint32_t, char> kKeys = {{kWhite, '.'},      {kBlack, '#'},      {kRed, 'r'},
                                        {0xFF0000A0u, 'a'}, {0xFF0000B0u, 'b'}, {0xFF0000C0u, 'c'},
                                        {0xFF0000D0u, 'd'}, {0xFF0000E0u, 'e'}, {0xFF0000F0u, 'f'}};

class GraphicsTest : public testing::Test {
  protected:
    // Leaves a fresh white canvas and black as the drawing colour, so plain shapes show up as '#'.
    // Tests may call it again to wipe the canvas.
    void SetUp() override {
        // First uses announce the classes; get that done with the gate closed.
        Image::createImage(1, 1);
        HostState::emuMIDletStarted = true;
        HostConfiguration::emuShowDebugInfo = true;
        canvas = Image::createImage(10, 10);
        g = canvas->getGraphics();
        g->setColor(0);
    }
    // Reads whatever canvas currently points to, so a test that replaces canvas must replace g as
    // well, or it draws on one image and compares another.
    Rows rows() const { return testsupport::pixelMap(*canvas->buffImage, kKeys); }

    std::shared_ptr<Image> canvas;
    std::shared_ptr<Graphics> g;
};

TEST_F(GraphicsTest, AnchorOffsets) {
    struct Case {
        int32_t anchor, h, v;
    };
    // Offsets are for a box 31 wide and 21 high. Centring gives -(31 / 2) = -15 and -(21 / 2) =
    // -10, while RIGHT and BOTTOM subtract the full size. When centre and edge bits are combined,
    // the centre wins.
    const Case cases[] = {
        {0, 0, 0},
        {Graphics::LEFT | Graphics::TOP, 0, 0},
        {Graphics::HCENTER | Graphics::VCENTER, -15, -10},
        {Graphics::RIGHT | Graphics::BOTTOM, -31, -21},
        {Graphics::HCENTER | Graphics::RIGHT | Graphics::VCENTER | Graphics::BOTTOM, -15, -10},
        {Graphics::BASELINE, 0, 0},
        {0x7FFFFF80, 0, 0},  // no anchor value is rejected
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g->getHorizontalAnchor(c.anchor, 31), c.h) << c.anchor;
        EXPECT_EQ(g->getVerticalAnchor(c.anchor, 21), c.v) << c.anchor;
    }
    // Halving -31 with a right shift would give -16 and so an offset of 16; integer division gives
    // -15 and the expected 15.
    EXPECT_EQ(g->getHorizontalAnchor(Graphics::HCENTER, -31), 15);  // truncates toward zero
}

TEST_F(GraphicsTest, DrawImageAtAnchoredPoints) {
    struct Case {
        int32_t x, y, anchor;
        Rows expected;
    };
    const Rows topLeftAt45 = {"..........", "..........", "..........", "..........", ".....abc..",
                              ".....def..", "..........", "..........", "..........", ".........."};
    // The picture is 3 x 2, so centring at (6, 5) moves it by (-1, -1) and RIGHT with BOTTOM at
    // (8, 6) by (-3, -2), both ending at (5, 4). In the last case column a falls off the left edge
    // and the second row falls below the canvas.
    const Case cases[] = {
        {5, 4, Graphics::TOP | Graphics::LEFT, topLeftAt45},
        {5, 4, Graphics::BASELINE, topLeftAt45},
        {6, 5, Graphics::HCENTER | Graphics::VCENTER, topLeftAt45},
        {8, 6, Graphics::RIGHT | Graphics::BOTTOM, topLeftAt45},
        {-1,
         9,
         0,
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..........", "..........", "bc........"}},
    };
    for (const Case& c : cases) {
        // Several cases expect the same picture, so without a new canvas an earlier drawing could
        // hide one that failed to appear.
        SetUp();
        g->drawImage(letters(), c.x, c.y, c.anchor);
        EXPECT_EQ(rows(), c.expected) << c.anchor;
    }
    EXPECT_THROW(g->drawImage(nullptr, 0, 0, 0), base::NullPointerException);
}

TEST_F(GraphicsTest, ImagePrefersTheDecodedPictureOverTheCopy) {
    auto img = letters();
    // The red copy makes the chosen source visible: letters mean image was used, red means
    // buffImage was.
    img->buffImage = std::make_shared<platform::RasterImage>(3, 2, kRed);
    g->drawImage(img, 0, 0, 0);
    EXPECT_EQ(rows()[0].substr(0, 3), "abc");
    img->image = nullptr;
    g->drawImage(img, 0, 0, 0);
    EXPECT_EQ(rows()[0].substr(0, 3), "rrr");
    g->drawImage(std::make_shared<Image>(), 0, 0, 0);  // neither: nothing
}

TEST_F(GraphicsTest, ClipFieldsKeepTheLastSetClip) {
    g->setClip(0, 0, 8, 8);
    // The context clips to the intersection, columns and rows 4 to 7, while the getters keep
    // reporting the rectangle given to setClip. Code that saves and restores a clip through the
    // getters gets back the wider one.
    g->clipRect(4, 4, 8, 8);
    g->fillRect(0, 0, 10, 10);
    EXPECT_EQ(g->getClipX(), 0);
    EXPECT_EQ(g->getClipWidth(), 8);
    const Rows r = rows();
    EXPECT_EQ(r[3], "..........");
    EXPECT_EQ(r[4], "....####..");
    EXPECT_EQ(r[7], "....####..");
    EXPECT_EQ(r[8], "..........");
}

TEST_F(GraphicsTest, TranslationAccumulates) {
    // The second call adds to the first: x is 3 + 3 = 6 and y is 0 + 1 = 1, so a fill at (0, 0)
    // lands there.
    g->translate(3, 0);
    g->translate(3, 1);
    EXPECT_EQ(g->getTranslateX(), 6);
    EXPECT_EQ(g->getTranslateY(), 1);
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(rows()[1], "......#...");
}

TEST_F(GraphicsTest, ColourFieldKeepsAlphaButDrawingIsOpaque) {
    g->setColor(int32_t(0x80FF0000));
    EXPECT_EQ(g->getColor(), int32_t(0x80FF0000));
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(canvas->buffImage->pixel(0, 0), kRed);
    g->setColor(1, 2, 3);
    EXPECT_EQ(g->getColor(), 0x010203);
    // The field ends up with the low eight bits of each component even though the call throws: 256
    // leaves 0 and, further down, -1 leaves 0xFF in green. The context is not touched, which is
    // why the later fill still uses 1, 2, 3.
    EXPECT_THROW(g->setColor(256, 0, 0), base::IllegalArgumentException);
    EXPECT_EQ(g->getColor(), 0x000000);  // updated before the check
    EXPECT_THROW(g->setColor(0, -1, 0), base::IllegalArgumentException);
    EXPECT_EQ(g->getColor(), 0x00FF00);
    g->fillRect(1, 0, 1, 1);
    EXPECT_EQ(canvas->buffImage->pixel(1, 0),
              0xFF010203u);  // the context kept the last valid colour
}

TEST_F(GraphicsTest, PrimitivesForwardToTheRasterContext) {
    g->drawLine(0, 0, 3, 0);
    // Outlines reach one pixel beyond their width and height, so 3 x 1 covers 4 x 2 pixels and the
    // 2 x 2 round outline covers 3 x 3. Fills cover exactly the given size, and the arc of size
    // zero draws nothing.
    g->drawRect(0, 2, 3, 1);
    g->fillTriangle(6, 0, 10, 0, 6, 4);
    g->fillRoundRect(5, 6, 4, 4, 0, 0);
    g->drawRoundRect(0, 6, 2, 2, 0, 0);
    g->fillArc(0, 0, 0, 0, 0, 360);
    // The triangle is sampled a quarter pixel down and right, as the desktop library does.
    EXPECT_EQ(rows(), (Rows{"####..####", "......###.", "####..##..", "####..#...", "..........",
                            "..........", "###..####.", "#.#..####.", "###..####.", ".....####."}));
}

// These character and substring calls and copyArea leave the canvas blank, and the component, grey
// and stroke getters return 0 whatever was set before.
TEST_F(GraphicsTest, TrivialOperations) {
    const std::u16string s = u"abc";
    g->drawChar(u'a', 0, 0, 0);
    g->drawChars({u'a'}, 0, 1, 0, 0, 0);
    g->drawSubstring(s, 0, 3, 0, 0, 0);
    g->copyArea(0, 0, 5, 5, 5, 5, 0);
    g->setGrayScale(100);
    g->setStrokeStyle(Graphics::DOTTED);
    EXPECT_EQ(rows(), Rows(10, ".........."));
    g->setColor(0x123456);
    for (int32_t v : {g->getRedComponent(), g->getGreenComponent(), g->getBlueComponent(),
                      g->getGrayScale(), g->getStrokeStyle(), g->getDisplayColor(0x123456)}) {
        EXPECT_EQ(v, 0);
    }
    auto other = std::make_shared<platform::RasterGraphics>(canvas->buffImage);
    // Swapping the raster context leaves the colour field alone, so getColor still reports the
    // value set earlier.
    g->setGraphics(other);
    EXPECT_EQ(g->getGraphics(), other);
    EXPECT_EQ(g->getColor(), 0x123456);
}

TEST_F(GraphicsTest, FontIsKeptAndMeasuresAnchoredText) {
    auto bold = lcdui::Font::getCachedFont(0, lcdui::Font::STYLE_BOLD, 0);
    g->setFont(bold);
    EXPECT_EQ(g->getFont(), bold);
    // The fallback measures 8 x 12 per character: BOTTOM at y = 5 puts the
    // anchored top at -7 and the fallback's baseline 12 below it, at row 5.
    g->drawString(u"abc", 5, 5, Graphics::HCENTER | Graphics::BOTTOM);
    const Rows drawn = rows();
    EXPECT_NE(drawn[4], "..........");
    for (size_t y = 5; y < drawn.size(); ++y) EXPECT_EQ(drawn[y], "..........") << y;
    g->drawString(nullptr, 5, 5, 0);
    EXPECT_EQ(rows(), drawn);
}

// The fallback font draws through the system font seam with its baseline 12
// below the anchored top; widths are 8 per character.
class RecordingFont final : public platform::TextRenderer {
  public:
    void drawString(platform::RasterGraphics&, std::u16string_view s, int32_t x,
                    int32_t y) override {
        calls.push_back({std::u16string(s), x, y});
    }
    // Deliberately differs from the fallback's 8 per character. If anchoring used this width,
    // "abcd" would measure 28 and the centred case would start at 36, not 34.
    int32_t stringWidth(std::u16string_view s) const override { return int32_t(s.size()) * 7; }
    struct Call {
        std::u16string text;
        int32_t x, y;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

TEST_F(GraphicsTest, FallbackTextIsAnchoredAndDrawnThroughTheSystemFont) {
    auto font = std::make_shared<RecordingFont>();
    g->setFont(lcdui::Font::getDefaultFont());
    g->sg->setFont(font);                 // in place of the system font the context got
    const std::u16string text = u"abcd";  // 32 wide, 12 high
    struct Case {
        int32_t anchor;
        RecordingFont::Call expected;
    };
    // x is 50 - 16 = 34 when centred and 50 - 32 = 18 at the right. y is the anchored top plus the
    // baseline of 12: 20 + 12 = 32, 20 - 6 + 12 = 26 and 20 - 12 + 12 = 20.
    const Case cases[] = {
        {Graphics::BASELINE | Graphics::LEFT, {text, 50, 32}},  // top at y
        {Graphics::TOP | Graphics::LEFT, {text, 50, 32}},
        {Graphics::HCENTER | Graphics::VCENTER, {text, 34, 26}},
        {Graphics::RIGHT | Graphics::BOTTOM, {text, 18, 20}},
    };
    for (const Case& c : cases) {
        font->calls.clear();
        g->drawString(text, 50, 20, c.anchor);
        // Fatal because the next line indexes the first call, which would be out of bounds if
        // nothing had been recorded.
        ASSERT_EQ(font->calls.size(), 1u);
        EXPECT_EQ(font->calls[0], c.expected) << c.anchor;
    }
    font->calls.clear();
    g->drawString(nullptr, 0, 0, Graphics::RIGHT);
    EXPECT_TRUE(font->calls.empty());
    // Setting a null font is accepted; the exception comes only when text is drawn with it.
    g->setFont(nullptr);
    EXPECT_THROW(g->drawString(text, 0, 0, 0), base::NullPointerException);
}

struct RegionCase {
    int32_t transform;
    Rows expected;
};

// Region b c / e f (x 1, width 2) of the letters at (1, 1).
TEST_F(GraphicsTest, DrawRegionForEveryTransform) {
    // Value 1 swaps the rows, 2 mirrors the columns, 3 does both, and 6 makes a quarter turn
    // anticlockwise, so the right column c f becomes the top row. The remaining values take the
    // fallback that draws a red outline and reports the number.
    const RegionCase cases[] = {
        {0, {"......", ".bc...", ".ef...", "......"}},
        {1, {"......", ".ef...", ".bc...", "......"}},
        {2, {"......", ".cb...", ".fe...", "......"}},
        {3, {"......", ".fe...", ".cb...", "......"}},
        {6, {"......", ".cf...", ".be...", "......"}},
        // The outline (x, y, width - 1, height - 1) covers a 2 x 2 region whole.
        {4, {"......", ".rr...", ".rr...", "......"}},
        {5, {"......", ".rr...", ".rr...", "......"}},
        {7, {"......", ".rr...", ".rr...", "......"}},
        {99, {"......", ".rr...", ".rr...", "......"}},
    };
    for (const RegionCase& c : cases) {
        canvas = Image::createImage(6, 4);
        g = canvas->getGraphics();
        // Green differs from the outline's red, so the checks at the end of the loop can tell
        // whether the context's colour was changed.
        g->setColor(0x00FF00);
        testing::internal::CaptureStdout();
        g->drawRegion(letters(), 1, 0, 2, 2, c.transform, 1, 1, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        Rows got = testsupport::pixelMap(*canvas->buffImage, kKeys);
        EXPECT_EQ(got, c.expected) << "transform " << c.transform;
        const bool emulated = c.transform <= 3 || c.transform == 6;
        EXPECT_EQ(out, emulated ? ""
                                : "[EMU Graphics.drawRegion(transformation not emulated: " +
                                      std::to_string(c.transform) + ")]\n");
        // The red stays in the context; the colour field does not change.
        EXPECT_EQ(g->sg->color(), emulated ? 0xFF00FF00u : kRed);
        EXPECT_EQ(g->getColor(), 0x00FF00);
    }
}

TEST_F(GraphicsTest, DrawRegionAnchorsTheUntransformedBox) {
    // The anchor uses the box as passed, 3 x 2, giving (9 - 3, 9 - 2) = (6, 7). Using the turned
    // size of 2 x 3 would put the corner at (7, 6).
    g->drawRegion(letters(), 0, 0, 3, 2, 6, 9, 9, Graphics::RIGHT | Graphics::BOTTOM);
    // Turned to 2 x 3 (c f / b e / a d), then stretched back into the 3 x 2
    // box at (6, 7): the truncated fixed-point step picks columns 0 0 1 of
    // rows 0 and 2.
    const Rows r = rows();
    EXPECT_EQ(r[7], "......ccf.");
    EXPECT_EQ(r[8], "......aad.");
}

TEST_F(GraphicsTest, UnemulatedTransformDrawsTheRegionInsideARedOutline) {
    // A region larger than 2 x 2 is needed to see inside the outline. The source rows are a b c e,
    // d e f e and e e e e, so only the inner pixels e f of the middle row survive, in their
    // untransformed order.
    auto img = Image::createImage(4, 3, 0x0000E0);
    img->getGraphics()->drawImage(letters(), 0, 0, 0);
    g->setColor(0x00FF00);
    g->drawRegion(img, 0, 0, 4, 3, 5, 2, 2, 0);
    EXPECT_EQ(rows(), (Rows{"..........", "..........", "..rrrr....", "..refr....", "..rrrr....",
                            "..........", "..........", "..........", "..........", ".........."}));
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(rows()[0][0], 'r');  // the context stays red until the next setColor
}

// The two source fields are used by different paths: transform 6 reads buffImage and shows red,
// while transform 0 reads image and shows letters. An image whose fields disagree therefore looks
// different depending on the transform.
TEST_F(GraphicsTest, RotationReadsTheRasterCopyWhenThereIsOne) {
    auto src = letters();
    src->buffImage = std::make_shared<platform::RasterImage>(3, 2, kRed);
    canvas = Image::createImage(2, 2);
    g = canvas->getGraphics();
    g->drawRegion(src, 0, 0, 2, 2, 6, 0, 0, 0);
    EXPECT_EQ(testsupport::pixelMap(*canvas->buffImage, kKeys), (Rows{"rr", "rr"}));
    g->drawRegion(src, 0, 0, 2, 2, 0, 0, 0, 0);  // the others draw the decoded picture
    EXPECT_EQ(testsupport::pixelMap(*canvas->buffImage, kKeys), (Rows{"ab", "de"}));
}

TEST_F(GraphicsTest, RotationDropsTransparentPixelsAndMakesTheRestOpaque) {
    auto src = std::make_shared<Image>();
    // Alpha 0x40 would give a pale blend if it were honoured, yet the result is the full
    // 0xFF0000A0. The cleared pixel (1, 1) belongs to the right column, so the turn moves it to
    // the end of the top row, where the white canvas shows through.
    src->buffImage = std::make_shared<platform::RasterImage>(2, 2, 0x400000A0u);
    src->buffImage->setPixel(1, 1, 0);
    canvas = Image::createImage(2, 2);
    g = canvas->getGraphics();
    g->drawRegion(src, 0, 0, 2, 2, 6, 0, 0, 0);
    EXPECT_EQ(testsupport::pixelMap(*canvas->buffImage, kKeys), (Rows{"a.", "aa"}));
}

TEST_F(GraphicsTest, DrawRegionBadArguments) {
    EXPECT_THROW(g->drawRegion(nullptr, 0, 0, 1, 1, 0, 0, 0, 0), base::NullPointerException);
    // A negative width or height draws nothing, and with transform 5 this includes the red
    // outline. Only a null image throws.
    g->drawRegion(letters(), 0, 0, -2, 2, 6, 0, 0, 0);
    g->drawRegion(letters(), 0, 0, 2, -2, 5, 0, 0, 0);
    // Of the 5 x 5 region starting at (2, 1), the source has just the pixel f, which lands at the
    // destination corner.
    g->drawRegion(letters(), 2, 1, 5, 5, 0, 0, 0, 0);  // partly outside the source: clipped
    const Rows r = rows();
    EXPECT_EQ(r[0], "f.........");
    EXPECT_EQ(r[1], "..........");
}

TEST_F(GraphicsTest, DrawRGBWithAndWithoutAlpha) {
    // Rows of 2 pixels at offset 1 with a scan length of 3.
    const std::vector<int32_t> px = {
        0, int32_t(0xFF0000A0), int32_t(0x800000B0), 0, 0x000000C0, int32_t(0xFF0000D0), 0};
    // The fixture leaves the debug gate open and each drawRGB reports the image it creates, so the
    // two lines are captured and checked.
    testing::internal::CaptureStdout();
    // A pixel's index is offset + row * scan length + column, so the block reads entries 1 and 2,
    // then 4 and 5. The second call ignores alpha and makes even the entry with alpha 0 opaque.
    g->drawRGB(px, 1, 3, 2, 3, 2, 2, true);
    g->drawRGB(px, 1, 3, 6, 3, 2, 2, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU Image.createRGBImage(2x2)]\n[EMU Image.createRGBImage(2x2)]\n");
    auto& img = *canvas->buffImage;
    EXPECT_EQ(img.pixel(2, 3), 0xFF0000A0u);
    EXPECT_EQ(img.pixel(3, 3), platform::RasterGraphics::sourceOver(0x800000B0u, kWhite));
    EXPECT_EQ(img.pixel(2, 4), kWhite);  // transparent
    EXPECT_EQ(img.pixel(3, 4), 0xFF0000D0u);
    EXPECT_EQ(img.pixel(6, 3), 0xFF0000A0u);
    EXPECT_EQ(img.pixel(7, 3), 0xFF0000B0u);
    EXPECT_EQ(img.pixel(6, 4), 0xFF0000C0u);
    // The pixels just left and right of the first block must stay white, which shows that the
    // padding entries between rows are not drawn.
    EXPECT_EQ(img.pixel(1, 3), kWhite);
    EXPECT_EQ(img.pixel(4, 3), kWhite);
}

TEST_F(GraphicsTest, DrawRGBBadArguments) {
    const std::vector<int32_t> px(6, int32_t(0xFF000000));
    // Six entries allow indices 0 to 5. Offset 1 ends at 1 + 3 + 2 = 6, offset -1 starts below
    // zero, and scan length 4 ends at 4 + 2 = 6, so each call leaves the array by one entry.
    EXPECT_THROW(g->drawRGB(px, 1, 3, 0, 0, 3, 2, true), base::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(g->drawRGB(px, -1, 3, 0, 0, 3, 2, true), base::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(g->drawRGB(px, 0, 4, 0, 0, 3, 2, true), base::ArrayIndexOutOfBoundsException);
    g->drawRGB(px, 0, 3, 0, 0, -3, 2, true);
    g->drawRGB(px, 0, 3, 0, 0, 3, -2, true);
    EXPECT_EQ(rows(), Rows(10, ".........."));
    // A negative scan length takes the rows upwards from the offset.
    const std::vector<int32_t> two = {int32_t(0xFF0000A0), int32_t(0xFF0000B0)};
    // Row 0 reads index 1 and row 1 reads index 1 - 1 = 0, so b ends up above a.
    g->drawRGB(two, 1, -1, 0, 0, 1, 2, true);
    EXPECT_EQ(rows()[0][0], 'b');
    EXPECT_EQ(rows()[1][0], 'a');
}

// With the OpenGL path on, a context other than the screen's draws its
// shapes, pictures and clip into its own raster, as the raster path does,
// and nothing is reported.
TEST_F(GraphicsTest, OpenGLPathDrawsEveryOperationWithoutAReport) {
    const auto draw = [](Graphics& on) {
        on.setColor(0);
        on.drawRoundRect(0, 0, 4, 3, 2, 2);
        on.fillRoundRect(5, 0, 4, 3, 2, 2);
        on.drawArc(0, 4, 4, 4, 0, 360);
        on.fillArc(5, 4, 4, 4, 0, 360);
        on.fillTriangle(0, 9, 5, 9, 0, 5);
        on.drawRGB(std::vector<int32_t>(4, int32_t(0xFF0000A0)), 0, 2, 8, 8, 2, 2, true);
        on.drawRegion(letters(), 0, 0, 2, 2, 2, 6, 8, 0);
        // The clip must come last, because it would cut off the shapes before it. The large arc
        // that follows then shows only in the top left 5 x 5 pixels.
        on.clipRect(0, 0, 5, 5);
        on.fillArc(0, 0, 10, 10, 0, 360);
    };
    // The reference is drawn before the flag is switched on, so it comes from the raster path.
    const auto raster = Image::createImage(10, 10);
    draw(*raster->getGraphics());
    core::GLMaster::enabled = true;
    testing::internal::CaptureStderr();
    draw(*g);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(rows(), testsupport::pixelMap(*raster->buffImage, kKeys));
    // Two blank canvases would also match, so this makes sure that something was drawn.
    EXPECT_NE(rows(), Rows(10, ".........."));
}

TEST_F(GraphicsTest, OpenGLPathColourAndClip) {
    core::GLMaster::enabled = true;
    g->setColor(int32_t(0x80FF0000));
    // Components are divided by 256, not 255, so 0xFF becomes 255 / 256 and 0x80 exactly 0.5.
    // Dividing by a power of two is exact in float, which makes plain equality usable here.
    EXPECT_EQ(core::GLMaster::currentColor, (std::array<float, 4>{255 / 256.f, 0, 0, 0.5f}));
    // An alpha byte of 0 counts as opaque, so colours written as plain 0xRRGGBB are not invisible.
    g->setColor(0x00FF0000);
    EXPECT_EQ(core::GLMaster::currentColor[3], 1.0f);
    g->setColor(0, 128, 0);
    EXPECT_EQ(core::GLMaster::currentColor, (std::array<float, 4>{0, 0.5f, 0, 1.0f}));
    g->setClip(1, 2, 3, 4);
    EXPECT_EQ(core::GLMaster::clipX, 1);
    EXPECT_EQ(core::GLMaster::clipH, 4);
    // Images drawn on a Graphics other than the screen's still use the raster.
    g->drawImage(letters(), 1, 2, 0);
    EXPECT_EQ(rows()[2].substr(1, 3), "abc");
    // Registering g as the screen's graphics takes its images off the raster. The clip set above
    // covers rows 2 to 5, so row 5 is blank because of the changed path and not because of
    // clipping.
    HostState::doubleBufferGfx = g;
    g->drawImage(letters(), 1, 5, 0);
    EXPECT_EQ(rows()[5], "..........");
}

}  // namespace
