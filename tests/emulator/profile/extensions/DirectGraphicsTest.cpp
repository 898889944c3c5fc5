/*
 * Draws through DirectGraphics into a small image and compares the result pixel by pixel, mostly
 * as rows of letters made by a colour table. Two colours are in play: the profile Graphics has its
 * own, and the raster surface below it has an ARGB colour that DirectGraphics may change alone.
 * Many tests check both, because later profile drawing uses the surface's colour. Operations
 * without an implementation only print a message, which the tests capture from stdout, so the
 * debug output is switched on after the fixture's objects exist.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/extensions/nokia/DirectGraphicsImpl.h"
#include "emulator/profile/extensions/nokia/DirectUtils.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/support/PixelMap.h"

namespace {

using core::HostConfiguration;
using core::HostState;
using extensions::nokia::DirectGraphics;
using extensions::nokia::DirectGraphicsImpl;
using extensions::nokia::DirectUtils;
using lcdui::Image;
using Rows = std::vector<std::string>;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kClear = 0x00000000u;

// Source of the image tests: a 3 x 2 picture a b c / d e f; c may be clear.
std::shared_ptr<Image> letters(bool clearC = false) {
    const uint32_t px[] = {0xFF0000A0u, 0xFF0000B0u, clearC ? kClear : 0xFF0000C0u,
                           0xFF0000D0u, 0xFF0000E0u, 0xFF0000F0u};
    // Only image is filled and buffImage stays empty; the test of a picture with just a raster
    // copy turns this round.
    auto img = std::make_shared<Image>();
    img->image = std::make_shared<platform::RasterImage>(3, 2);
    // Copies all 24 bytes at once, which relies on pixels() holding packed 32-bit ARGB rows
    // without padding.
    std::memcpy(img->image->pixels(), px, sizeof px);
    return img;
}

// Each letter stands for an opaque blue whose level begins with the same hex digit: 0xA0 is a,
// 0xF0 is f. A pixel drawn in the wrong place is therefore recognisable in the rows.
const std::map<uint32_t, char> kKeys = {{kWhite, '.'},      {kRed, 'r'},        {0xFF0000A0u, 'a'},
                                        {0xFF0000B0u, 'b'}, {0xFF0000C0u, 'c'}, {0xFF0000D0u, 'd'},
                                        {0xFF0000E0u, 'e'}, {0xFF0000F0u, 'f'}};

class DirectGraphicsTest : public testing::Test {
  protected:
    void SetUp() override {
        // First uses announce the classes; get that done with the gate closed.
        target = Image::createImage(5, 4);
        g = target->getGraphics();
        // Reaches the surface as opaque 0xFF123456, the value the polygon error test expects to
        // find unchanged.
        g->setColor(0x123456);
        dg = DirectUtils::getDirectGraphics(*g);
        HostState::emuMIDletStarted = true;
        HostConfiguration::emuShowDebugInfo = true;
    }
    // Reads the target's raster copy, where all drawing of these tests ends up.
    Rows rows() const { return testsupport::pixelMap(*target->buffImage, kKeys); }
    // The raster surface under g; its color() can differ from g->getColor().
    platform::RasterGraphics& surface() { return *g->getGraphics(); }

    std::shared_ptr<Image> target;
    std::shared_ptr<lcdui::Graphics> g;
    std::shared_ptr<DirectGraphics> dg;
};

// One case of the table: message is the complete stdout expected, so an empty string demands
// silence.
struct Manipulation {
    const char* name;
    int32_t manipulation;
    Rows expected;
    const char* message;
};

// gtest finds this by argument type and prints the case name with it; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const Manipulation& m, std::ostream* os) {
    *os << m.name;
}

class DrawImageManipulations : public DirectGraphicsTest,
                               public testing::WithParamInterface<Manipulation> {};

// The anchor is ignored in every case: (1, 1) is always the top-left corner.
TEST_P(DrawImageManipulations, MapsTheImageOntoTheCornersOfItsManipulation) {
    const Manipulation& c = GetParam();
    testing::internal::CaptureStdout();
    // Were the anchor honoured, the 3 x 2 picture would start near (0, -1), since HCENTER moves it
    // left by half its width and BOTTOM up by its height.
    dg->drawImage(letters(), 1, 1, lcdui::Graphics::HCENTER | lcdui::Graphics::BOTTOM,
                  c.manipulation);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(rows(), c.expected);
}

const Rows kPlain = {".....", ".abc.", ".def.", "....."};
// A half turn reverses the rows and the letters in them: a goes from (1, 1) to (3, 2). Both flips
// together give the same picture.
const Rows kTurned = {".....", ".fed.", ".cba.", "....."};

// The two quarter turns draw the picture unturned and report themselves. Values that match no
// known manipulation are drawn plainly as well, but without a message.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawImageManipulations,
    testing::Values(
        Manipulation{"None", 0, kPlain, ""},
        Manipulation{"Rotate180", DirectGraphics::ROTATE_180, kTurned, ""},
        Manipulation{"FlipHorizontal",
                     DirectGraphics::FLIP_HORIZONTAL,
                     {".....", ".cba.", ".fed.", "....."},
                     ""},
        Manipulation{"FlipVertical",
                     DirectGraphics::FLIP_VERTICAL,
                     {".....", ".def.", ".abc.", "....."},
                     ""},
        Manipulation{"BothFlips", DirectGraphics::FLIP_HORIZONTAL | DirectGraphics::FLIP_VERTICAL,
                     kTurned, ""},
        Manipulation{"Rotate90", DirectGraphics::ROTATE_90, kPlain,
                     "[EMU DirectGraphics - drawImage(ROTATE_90)]\n"},
        Manipulation{"Rotate270", DirectGraphics::ROTATE_270, kPlain,
                     "[EMU DirectGraphics - drawImage(ROTATE_270)]\n"},
        // A rotation combined with a flip is no exact value: drawn plainly.
        Manipulation{"FlipHorizontalRotate90", DirectGraphics::FLIP_HORIZONTAL + 90, kPlain, ""},
        Manipulation{"FlipVerticalRotate180", DirectGraphics::FLIP_VERTICAL + 180, kPlain, ""},
        Manipulation{"Unknown", 45, kPlain, ""}, Manipulation{"Negative", -90, kPlain, ""}),
    [](const testing::TestParamInfo<Manipulation>& paramInfo) {
        // gtest needs unique names of letters, digits and underscores, so the names are single
        // words.
        return std::string(paramInfo.param.name);
    });

TEST_F(DirectGraphicsTest, QuarterTurnShowsRedWhereTheImageIsClearAndLeavesItSet) {
    for (int32_t rotation : {DirectGraphics::ROTATE_90, DirectGraphics::ROTATE_270}) {
        // Needed in the second pass too: the profile colour is already white, but the first pass
        // left the surface red, and the fill would come out red.
        g->setColor(0xFFFFFF);
        g->fillRect(0, 0, 5, 4);
        dg->drawImage(letters(true), 0, 2, 0, rotation);
        // The clear c belongs at (2, 2), and there the red r shows instead of the white below.
        EXPECT_EQ(rows(), (Rows{".....", ".....", "abr..", "def.."})) << rotation;
        EXPECT_EQ(surface().color(), kRed);
        // The profile colour is untouched.
        EXPECT_EQ(g->getColor(), 0xFFFFFF);
    }
}

TEST_F(DirectGraphicsTest, DrawsOnTheRasterEvenOnTheOpenGLPath) {
    core::GLMaster::enabled = true;
    dg->drawImage(letters(), 1, 1, 0, DirectGraphics::FLIP_HORIZONTAL);
    EXPECT_EQ(rows(), (Rows{".....", ".cba.", ".fed.", "....."}));
}

TEST_F(DirectGraphicsTest, ImageWithOnlyARasterCopyIsDrawnFromIt) {
    auto copyOnly = std::make_shared<Image>();
    // The reverse of letters(): image stays empty, so drawing has to fall back on buffImage.
    copyOnly->buffImage = letters()->image;
    dg->drawImage(copyOnly, 2, 2, 0, DirectGraphics::ROTATE_180);
    EXPECT_EQ(rows(), (Rows{".....", ".....", "..fed", "..cba"}));
    EXPECT_THROW(dg->drawImage(nullptr, 0, 0, 0, 0), base::NullPointerException);
}

// The ARGB colour goes to the raster surface only, so a later profile fillRect
// blends with its alpha while the profile's own colour stays as it was.
TEST_F(DirectGraphicsTest, ARGBColourMakesProfileFillsTranslucent) {
    struct Case {
        uint32_t argb;
        int32_t alpha;
        // The pixel expected after filling opaque black with argb: alpha 0 leaves the black, alpha
        // 255 replaces it, and 128 mixes the two.
        uint32_t overBlack;
    };
    const Case cases[] = {
        {0x80FFFFFFu, 128, platform::RasterGraphics::sourceOver(0x80FFFFFFu, 0xFF000000u)},
        {0x00FF0000u, 0, 0xFF000000u},
        {0xFF00FF00u, 255, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        // Also makes the surface colour opaque again; otherwise the black fill would itself be
        // blended with the alpha of the case before.
        g->setColor(0);
        g->fillRect(0, 0, 5, 4);
        dg->setARGBColor(int32_t(c.argb));
        EXPECT_EQ(dg->getAlphaComponent(), c.alpha);
        g->fillRect(0, 0, 5, 4);
        // Still the profile's black, although the fill above used the ARGB colour.
        EXPECT_EQ(g->getColor(), 0);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                ASSERT_EQ(target->buffImage->pixel(x, y), c.overBlack) << std::hex << c.argb;
            }
        }
    }
    // Half-white over black is a grey half way, not black or white.
    const uint32_t veil = cases[0].overBlack;
    // The expected value came from sourceOver itself, so it is checked here by plain numbers: 255
    // x 128 / 255 = 128 for a channel, with 1 allowed for rounding, and a fully opaque result.
    EXPECT_EQ(veil >> 24, 0xFFu);
    EXPECT_NEAR(double((veil >> 16) & 0xFF), 128.0, 1.0);
}

TEST_F(DirectGraphicsTest, PolygonsAndTrianglesInTheirOwnColourThenTheOldColourBack) {
    surface().setColor(0xFF0000A0u);
    // The 99s are guards. Offset 1 and count 4 read x = 0, 4, 4, 0 and y = 0, 0, 3, 3, so a wrong
    // offset would pull in a 99 or distort the rectangle.
    const std::vector<int32_t> xs = {99, 0, 4, 4, 0};
    const std::vector<int32_t> ys = {0, 0, 0, 3, 3, 99};
    dg->drawPolygon(xs, 1, ys, 1, 4, int32_t(kRed));
    // The outline closes itself from the last point to the first and includes the far edges,
    // covering all 5 x 4 pixels' border.
    EXPECT_EQ(rows(), (Rows{"rrrrr", "r...r", "r...r", "rrrrr"}));
    EXPECT_EQ(surface().color(), 0xFF0000A0u);

    g->setColor(0xFFFFFF);
    g->fillRect(0, 0, 5, 4);
    // In row 1 the sample height is 1.25, where the slanted edge lies at x = 4 x (1 - 1.25 / 3) =
    // 2.33. The samples at 0.25, 1.25 and 2.25 are inside, which gives three b.
    dg->fillTriangle(0, 0, 4, 0, 0, 3, int32_t(0xFF0000B0u));
    dg->drawTriangle(4, 3, 4, 1, 2, 3, int32_t(0xFF0000C0u));
    // The fill samples a quarter pixel down and right, as the desktop library does.
    EXPECT_EQ(rows(), (Rows{"bbbb.", "bbb.c", "b..cc", "..ccc"}));
    EXPECT_EQ(surface().color(), 0xFFFFFFFFu);

    // No setColor before this fill: it comes out white only because the triangle calls have put
    // the surface colour back.
    g->fillRect(0, 0, 5, 4);
    dg->fillPolygon(xs, 1, ys, 1, 4, int32_t(0xFF0000D0u));
    // The same four points as the outline, but a fill leaves out the right and bottom edges: 4 x 3
    // pixels instead of 5 x 4.
    EXPECT_EQ(rows(), (Rows{"dddd.", "dddd.", "dddd.", "....."}));
}

// Where edges meet, a translucent outline is blended once, as one stroke.
TEST_F(DirectGraphicsTest, TranslucentOutlineBlendsEachPixelOnce) {
    const uint32_t half = 0x80FF0000u;
    // Blended once over white, the green and blue channels fall from 255 to about 127; a second
    // pass would take them to about 63, so a doubled pixel is easy to tell.
    const uint32_t once = platform::RasterGraphics::sourceOver(half, kWhite);
    dg->drawPolygon({0, 4, 4, 0}, 0, {0, 0, 3, 3}, 0, 4, int32_t(half));
    dg->drawTriangle(1, 1, 3, 1, 1, 1, int32_t(half));  // degenerate: back over itself
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            // The border comes from the polygon, and x = 1 to 3 in row 1 from the flat triangle,
            // whose line runs there and back. The two shapes share no pixel, so once holds for
            // both.
            const bool edge = x == 0 || x == 4 || y == 0 || y == 3 || (y == 1 && x <= 3);
            EXPECT_EQ(target->buffImage->pixel(x, y), edge ? once : kWhite) << x << "," << y;
        }
    }
}

TEST_F(DirectGraphicsTest, OutlineFollowsTranslationAndClip) {
    g->translate(1, 1);
    // The clip is given in translated coordinates and covers (1, 1) to (2, 2) of the image. Of the
    // outline only its corner and one pixel along each side remain; (2, 2) is inside the shape and
    // stays white.
    g->setClip(0, 0, 2, 2);
    dg->drawPolygon({0, 3, 3, 0}, 0, {0, 0, 3, 3}, 0, 4, int32_t(kRed));
    EXPECT_EQ(rows(), (Rows{".....", ".rr..", ".r...", "....."}));
    // Zero points are allowed, even with empty arrays, and draw nothing.
    dg->drawPolygon({}, 0, {}, 0, 0, int32_t(kRed));
    EXPECT_EQ(rows(), (Rows{".....", ".rr..", ".r...", "....."}));
}

TEST_F(DirectGraphicsTest, PolygonPointsOutsideTheArraysRaiseBeforeDrawing) {
    const std::vector<int32_t> p = {0, 4, 4, 0};
    using Op = void (DirectGraphics::*)(const std::vector<int32_t>&, int32_t,
                                        const std::vector<int32_t>&, int32_t, int32_t, int32_t);
    for (Op op : {Op(&DirectGraphics::drawPolygon), Op(&DirectGraphics::fillPolygon)}) {
        // Four points from x offset 1 would read index 4 of a four-element array.
        EXPECT_THROW(((*dg).*op)(p, 1, p, 0, 4, int32_t(kRed)),
                     base::ArrayIndexOutOfBoundsException);
        // Here the y array is too short: offset 2 and three points also end at index 4.
        EXPECT_THROW(((*dg).*op)(p, 0, p, 2, 3, int32_t(kRed)),
                     base::ArrayIndexOutOfBoundsException);
        // A negative offset is refused although the end of the range lies inside the array.
        EXPECT_THROW(((*dg).*op)(p, -1, p, 0, 2, int32_t(kRed)),
                     base::ArrayIndexOutOfBoundsException);
        // A negative count has an exception of its own, as when Java is asked for an array of
        // negative size.
        EXPECT_THROW(((*dg).*op)(p, 0, p, 0, -1, int32_t(kRed)), base::NegativeArraySizeException);
        EXPECT_EQ(rows(), (Rows{".....", ".....", ".....", "....."}));
        // Still the colour of SetUp, so after a throw the surface is not left with the polygon's
        // red.
        EXPECT_EQ(surface().color(), 0xFF123456u);
    }
}

// Pixel arrays are not supported in any format: nothing is drawn or read.
TEST_F(DirectGraphicsTest, PixelArraysOfEveryFormatAreReportedAndLeftAlone) {
    const int32_t formats[] = {
        DirectGraphics::TYPE_BYTE_1_GRAY,    DirectGraphics::TYPE_BYTE_1_GRAY_VERTICAL,
        DirectGraphics::TYPE_BYTE_2_GRAY,    DirectGraphics::TYPE_BYTE_4_GRAY,
        DirectGraphics::TYPE_BYTE_8_GRAY,    DirectGraphics::TYPE_BYTE_332_RGB,
        DirectGraphics::TYPE_USHORT_444_RGB, DirectGraphics::TYPE_USHORT_4444_ARGB,
        DirectGraphics::TYPE_USHORT_555_RGB, DirectGraphics::TYPE_USHORT_1555_ARGB,
        DirectGraphics::TYPE_USHORT_565_RGB, DirectGraphics::TYPE_INT_888_RGB,
        DirectGraphics::TYPE_INT_8888_ARGB};
    // Twenty elements are exactly the 5 x 4 target, and with a row length of 5 the arguments
    // describe a complete, valid picture. The refusal thus comes from the operation and not from a
    // bad range.
    const std::vector<int8_t> bytes(20, 0x55);
    const std::vector<int16_t> shorts(20, int16_t(0xF00F));
    const std::vector<int32_t> ints(20, int32_t(0xFF00FF00));
    for (int32_t format : formats) {
        // The read buffers start as copies of known patterns, so the comparison after the calls
        // shows whether getPixels wrote to them.
        std::vector<int8_t> readBytes(bytes), readMask(bytes);
        std::vector<int16_t> readShorts(shorts);
        std::vector<int32_t> readInts(ints);
        testing::internal::CaptureStdout();
        dg->drawPixels(bytes, &bytes, 0, 5, 0, 0, 5, 4, 0, format);
        dg->drawPixels(bytes, nullptr, 0, 5, 0, 0, 5, 4, 0, format);
        dg->drawPixels(ints, true, 0, 5, 0, 0, 5, 4, 0, format);
        dg->drawPixels(shorts, false, 0, 5, 0, 0, 5, 4, 0, format);
        dg->getPixels(readBytes, &readMask, 0, 5, 0, 0, 5, 4, format);
        dg->getPixels(readInts, 0, 5, 0, 0, 5, 4, format);
        dg->getPixels(readShorts, 0, 5, 0, 0, 5, 4, format);
        // Seven calls give seven lines, four for drawing and three for reading, in the order of
        // the calls.
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "[EMU DirectGraphics - drawPixels]\n[EMU DirectGraphics - drawPixels]\n"
                  "[EMU DirectGraphics - drawPixels]\n[EMU DirectGraphics - drawPixels]\n"
                  "[EMU DirectGraphics - getPixels]\n[EMU DirectGraphics - getPixels]\n"
                  "[EMU DirectGraphics - getPixels]\n")
            << format;
        EXPECT_EQ(readBytes, bytes);
        EXPECT_EQ(readMask, bytes);
        EXPECT_EQ(readShorts, shorts);
        EXPECT_EQ(readInts, ints);
        EXPECT_EQ(rows(), (Rows{".....", ".....", ".....", "....."}));
    }
    testing::internal::CaptureStdout();
    // No format is native, as none is supported: the answer is 0, with a message.
    EXPECT_EQ(dg->getNativePixelFormat(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU DirectGraphics - getNativePixelFormat]\n");
}

TEST_F(DirectGraphicsTest, EveryCallMakesANewObjectOnTheCurrentSurface) {
    auto again = DirectUtils::getDirectGraphics(*g);
    EXPECT_NE(again, dg);
    auto* impl = dynamic_cast<DirectGraphicsImpl*>(again.get());
    ASSERT_NE(impl, nullptr);
    // Both pointers lead to g and its surface rather than to copies, so two DirectGraphics made
    // from one Graphics share pixels and surface colour.
    EXPECT_EQ(impl->gfx, g.get());
    EXPECT_EQ(impl->sg, g->getGraphics());
}

TEST_F(DirectGraphicsTest, CreatedImageIsOpaqueWhateverTheAlpha) {
    struct Case {
        // The alpha is replaced, not blended: 0x80123456 becomes 0xFF123456, and even alpha 0
        // gives a solid colour.
        uint32_t argb, pixel;
    };
    for (const Case& c : {Case{0x00FF0000u, kRed}, Case{0x80123456u, 0xFF123456u},
                          Case{0xFF000000u, 0xFF000000u}}) {
        testing::internal::CaptureStdout();
        auto img = DirectUtils::createImage(10, 10, int32_t(c.argb));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "[EMU createImage(10x10)]\n");
        ASSERT_TRUE(img && img->buffImage);
        // A created image has only its raster copy, and its size has to come from there.
        EXPECT_EQ(img->image, nullptr);
        EXPECT_EQ(img->getWidth(), 10);
        EXPECT_EQ(img->getHeight(), 10);
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                ASSERT_EQ(img->buffImage->pixel(x, y), c.pixel) << std::hex << c.argb;
            }
        }
    }
    testing::internal::CaptureStdout();
    // The overload that takes encoded bytes makes no image; it reports the call and returns null,
    // so a caller has to check the result.
    EXPECT_EQ(DirectUtils::createImage(std::vector<int8_t>(8), 0, 8), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[EMU DirectUtils - createImage A]\n");
}

}  // namespace
