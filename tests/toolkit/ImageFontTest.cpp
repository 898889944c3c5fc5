/*
 * Tests ImageFont in its two forms: glyphs cut from an image strip by a table, and text drawn with
 * a handset font. For the first, small tables are put together byte by byte and drawn from a strip
 * with one colour per glyph, so that the pixels show which glyph landed where; the fonts of the
 * real archive are checked too. For the second, a Graphics that logs its calls shows the order of
 * colours and draws. Glyph sizes are kept tiny, so that the expected pictures can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/support/PixelMap.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/ByteArrayInputStream.h"
#include "toolkit/DataInputStream.h"
#include "toolkit/ImageFont.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;
using toolkit::DataInputStream;
using toolkit::ImageFont;
using toolkit::Resource;
using toolkittest::be16;

DataInputStream streamOf(const std::string& bytes) {
    return DataInputStream(std::make_unique<toolkit::ByteArrayInputStream>(
        std::vector<int8_t>(bytes.begin(), bytes.end())));
}

// One glyph of the table, six bytes when written: y takes two, the others one each. The ascent is
// the number of rows above the baseline.
struct Glyph {
    int32_t x, y, width, height, ascent;
};

// Five bytes: a two-byte glyph count and one byte each for the rest. The count covers all runs
// together.
std::string header(int32_t count, int32_t spacing, int32_t ascent, int32_t descent) {
    return be16(count) + char(spacing) + char(ascent) + char(descent);
}

// A run gives the glyphs of consecutive characters, so only the first character is stored. Its
// length is a single byte.
std::string run(char16_t first, const std::vector<Glyph>& glyphs) {
    std::string out = std::string(1, char(glyphs.size())) + be16(first);
    for (const Glyph& g : glyphs) {
        out += char(g.x) + be16(g.y) + char(g.width) + char(g.height) + char(g.ascent);
    }
    return out;
}

// A 5 x 2 strip: 'a' is two columns of A, 'b' two of B, the space one column.
std::shared_ptr<Image> strip() {
    auto img = std::make_shared<Image>();
    img->image = std::make_shared<platform::RasterImage>(5, 2);
    // The glyphs stand side by side and both rows are alike, so a wrong column shows as a wrong
    // colour.
    const uint32_t px[] = {0xFFAA0000u, 0xFFAA0000u, 0xFF0000BBu, 0xFF0000BBu, 0xFF00CC00u,
                           0xFFAA0000u, 0xFFAA0000u, 0xFF0000BBu, 0xFF0000BBu, 0xFF00CC00u};
    std::memcpy(img->image->pixels(), px, sizeof px);
    return img;
}

// 'a' and 'b' are equally tall but have ascents of 2 and 1, so on a common baseline 'b' sits one
// row lower.
const std::string kTable = header(3, 0, 2, 1) + run(u' ', {{4, 0, 1, 2, 2}}) +
                           run(u'a', {{0, 0, 2, 2, 2}, {2, 0, 2, 2, 1}});

// The stream is gone when this returns, so the font must take all it needs from the table while it
// is being built.
ImageFont tableFont(const std::string& table) {
    auto in = streamOf(table);
    return ImageFont(strip(), &in, nullptr, 0, -1);
}

std::vector<std::string> draw(ImageFont& font, const std::u16string& s, int32_t x, int32_t y,
                              int32_t anchor) {
    auto canvas = Image::createImage(8, 6);
    auto g = canvas->getGraphics();
    // The clip leaves out the bottom row of the canvas, so ink there would mean the clip wasn't
    // kept. Its height is checked after drawing because the font may narrow the clip to cut out a
    // glyph.
    g->setClip(0, 0, 8, 5);
    font.drawString(*g, s, x, y, anchor);
    EXPECT_EQ(5, g->getClipHeight()) << "clip not restored";
    return testsupport::pixelMap(
        *canvas->buffImage,
        {{0xFFFFFFFFu, '.'}, {0xFFAA0000u, 'a'}, {0xFF0000BBu, 'b'}, {0xFF00CC00u, '!'}});
}

TEST(ImageFontTable, GlyphsAreCutFromTheStripByAnchor) {
    using Rows = std::vector<std::string>;
    ImageFont font = tableFont(kTable);
    // The top row of a glyph is the baseline minus its ascent: with the baseline at 3, 'a' starts
    // in row 1 and 'b' in row 2. For bottom right at (8, 5), the width of 4 and height of 3 put
    // the left edge at 4 and the baseline at 4. A real space only moves on, while an unknown
    // character draws the space's glyph, hence the '!' in the last case.
    const struct {
        const char* what;
        std::u16string text;
        int32_t x, y, anchor;
        Rows expected;
    } cases[] = {
        {"baseline left",
         u"ab",
         1,
         3,
         Graphics::BASELINE | Graphics::LEFT,
         {"........", ".aa.....", ".aabb...", "...bb...", "........", "........"}},
        {"top left, space skipped",
         u"a b",
         0,
         0,
         Graphics::TOP | Graphics::LEFT,
         {"aa......", "aa.bb...", "...bb...", "........", "........", "........"}},
        {"bottom right, clipped below",
         u"ba",
         8,
         5,
         Graphics::BOTTOM | Graphics::RIGHT,
         {"........", "........", "......aa", "....bbaa", "....bb..", "........"}},
        {"hcenter of width 4",
         u"ab",
         4,
         2,
         Graphics::HCENTER | Graphics::BASELINE,
         {"..aa....", "..aabb..", "....bb..", "........", "........", "........"}},
        {"vcenter draws nothing",
         u"ab",
         4,
         2,
         Graphics::HCENTER | Graphics::VCENTER,
         {"........", "........", "........", "........", "........", "........"}},
        {"unknown character is a space",
         u"\u2200a",
         0,
         2,
         Graphics::BASELINE | Graphics::LEFT,
         {"!aa.....", "!aa.....", "........", "........", "........", "........"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, draw(font, c.text, c.x, c.y, c.anchor)) << c.what;
    }
}

TEST(ImageFontTable, DrawCharUsesTheCharacterWidthForAnchors) {
    ImageFont font = tableFont(kTable);
    auto canvas = Image::createImage(4, 3);
    auto g = canvas->getGraphics();
    g->setClip(0, 0, 4, 3);
    // 'b' is 2 wide, so it starts at column 2. The bottom at 3 puts the baseline at 2, and its
    // ascent of 1 makes row 1 the first.
    font.drawChar(*g, u'b', 4, 3, Graphics::RIGHT | Graphics::BOTTOM);
    EXPECT_EQ((std::vector<std::string>{"....", "..bb", "..bb"}),
              testsupport::pixelMap(*canvas->buffImage, {{0xFFFFFFFFu, '.'}, {0xFF0000BBu, 'b'}}));
}

TEST(ImageFontTable, SpacingCountsOnceLessWhenNegative) {
    // Spacing is added after each character, the last one too: 3 gives 2 + 3 + 2 + 3 = 10. When it
    // is negative, one spacing is taken back, so -1 gives 4 - 2 + 1 = 3 and even an empty string
    // measures 1.
    const struct { int32_t spacing, ab, empty; } cases[] = {{0, 4, 0}, {3, 10, 0}, {-1, 3, 1}};
    for (const auto& c : cases) {
        std::string table = kTable;
        // Byte 2 of the header is the spacing, after the two bytes of the count.
        table[2] = char(c.spacing);
        ImageFont font = tableFont(table);
        EXPECT_EQ(c.ab, font.stringWidth(u"ab")) << c.spacing;
        EXPECT_EQ(c.empty, font.stringWidth(u"")) << c.spacing;
        EXPECT_EQ(2 + c.spacing, font.charWidth(u'a')) << c.spacing;
        // The arguments are an offset and a length, so this measures "ab". The same pair below
        // runs past the end of a string of two.
        EXPECT_EQ(c.ab, font.substringWidth(u"xaby", 1, 2)) << c.spacing;
    }
    ImageFont font = tableFont(kTable);
    EXPECT_THROW(font.substringWidth(u"ab", 1, 2), base::StringIndexOutOfBoundsException);
    // The height is the header's ascent plus descent, 2 + 1, whatever the glyphs measure.
    EXPECT_EQ(3, font.getHeight());
    EXPECT_EQ(2, font.getBaselinePosition());
    EXPECT_EQ(0, font.getEmptyStringWidth());
}

TEST(ImageFontTable, HashTableGrowsToAPowerOfTwoOfFourThirds) {
    // The count times 4 / 3, rounded down, is raised to a power of two: 2 gives 2 and stays, 7
    // gives 9 and becomes 16, 261 gives 348 and becomes 512. An empty table still has one slot.
    const struct {
        int32_t count;
        size_t slots;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {7, 16}, {261, 512}};
    for (const auto& c : cases) {
        std::vector<Glyph> glyphs(size_t(c.count), Glyph{0, 0, 1, 1, 1});
        std::string table = header(c.count, 0, 1, 1);
        if (c.count > 0) {
            // Runs hold at most 255 glyphs.
            for (int32_t done = 0; done < c.count; done += 200) {
                // 261 glyphs become runs of 200 and 61, the second starting where the first
                // stopped, so the characters have no gap.
                const int32_t n = std::min(200, c.count - done);
                table += run(char16_t(u'!' + done),
                             std::vector<Glyph>(glyphs.begin(), glyphs.begin() + n));
            }
        }
        ImageFont font = tableFont(table);
        EXPECT_EQ(c.slots, font.hashTableSize()) << c.count;
        for (int32_t i = 0; i < c.count; ++i) {
            // The first character gets the highest index and the last gets 0, across run borders
            // too.
            EXPECT_EQ(c.count - 1 - i, font.getCharIndex(char16_t(u'!' + i))) << i;
        }
    }
}

TEST(ImageFontTable, BuildsTheFontsOfThisBuild) {
    Resource::initialize();
    const struct {
        // The ids of the strip image and its table, then the metrics expected from the table's
        // header.
        int32_t strip, table, ascent, descent;
    } fonts[] = {{102, 118, 25, 40}, {103, 119, 20, 22}, {104, 120, 20, 22}, {105, 121, 21, 23}};
    // These nine ranges hold 95 + 95 + 1 + 1 + 3 + 1 + 20 + 44 + 1 = 261 characters, the number of
    // glyphs in each font.
    const std::pair<char16_t, char16_t> runs[] = {{0x20, 0x7E},   {0xA1, 0xFF},   {0x153, 0x153},
                                                  {0x386, 0x386}, {0x388, 0x38A}, {0x38C, 0x38C},
                                                  {0x38E, 0x3A1}, {0x3A3, 0x3CE}, {0x2122, 0x2122}};
    for (const auto& f : fonts) {
        auto in = Resource::getResourceStream(f.table);
        ImageFont font(Resource::getImage(f.strip), in.get(), nullptr, 0, -1);
        EXPECT_EQ(512u, font.hashTableSize());
        EXPECT_EQ(f.ascent + f.descent, font.getHeight());
        EXPECT_EQ(f.ascent, font.getBaselinePosition());
        // 261 characters with 261 different indices below 261 use each index exactly once, so no
        // glyph is shared or lost.
        std::vector<bool> seen(261, false);
        for (const auto& [first, last] : runs) {
            for (char16_t c = first; c <= last; ++c) {
                const int32_t index = font.getCharIndex(c);
                ASSERT_TRUE(index >= 0 && index < 261) << int(c);
                EXPECT_TRUE(c == u' ' || index != font.getCharIndex(u' ')) << int(c);
                EXPECT_FALSE(seen[size_t(index)]) << int(c);
                seen[size_t(index)] = true;
            }
        }
        // U+2123 comes right after the last run, so it has no glyph and falls back to the space.
        EXPECT_EQ(font.getCharIndex(u' '), font.getCharIndex(u'\u2123'));
        EXPECT_EQ(font.charWidth(u' '), font.charWidth(u'\u2123'));
        EXPECT_GT(font.charWidth(u'\u2122'), 0);
        // Drawn at the top left, the text stays inside its measured box.
        const std::u16string text = u"Zavrosk \u2122 \u03a9";
        auto canvas = Image::createImage(800, 100);
        auto g = canvas->getGraphics();
        g->setClip(0, 0, 800, 100);
        font.drawString(*g, text, 0, 0, Graphics::TOP | Graphics::LEFT);
        // Counting the drawn pixels keeps the box checks from passing on an empty canvas.
        int32_t inked = 0;
        for (int32_t y = 0; y < 100; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                if (canvas->buffImage->pixel(x, y) == 0xFFFFFFFFu) continue;
                ++inked;
                EXPECT_LT(x, font.stringWidth(text));
                EXPECT_LT(y, font.getHeight());
            }
        }
        EXPECT_GT(inked, 100);
    }
}

}  // namespace

namespace {

// Records the colour changes and text draws of the handset-font path.
class RecordingGraphics final : public Graphics {
  public:
    // The base class gets a real, small raster to work on, as setColor is passed on to it.
    RecordingGraphics()
        : Graphics(std::make_shared<platform::RasterGraphics>(
              std::make_shared<platform::RasterImage>(20, 20))) {}
    void setColor(int32_t rgb) override {
        log.push_back("colour " + std::to_string(rgb));
        Graphics::setColor(rgb);
    }
    // Only logs; nothing reaches the raster. The anchor is logged as its number, 20 for top left
    // and 40 for bottom right.
    void drawString(const std::u16string* s, int32_t x, int32_t y, int32_t anchor) override {
        log.push_back(base::toUtf8(*s) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::to_string(anchor));
    }
    std::vector<std::string> log;
};

TEST(ImageFontSystem, OutlineIsDrawnFirstOnePixelInwards) {
    auto handset = lcdui::Font::getFont(0, 1, 16);
    const int32_t tl = Graphics::TOP | Graphics::LEFT;
    const int32_t br = Graphics::BOTTOM | Graphics::RIGHT;
    // The outline is four copies of the text, one pixel above, left, right and below, and the text
    // itself comes last, on top. To keep the outline within the measured box, the text moves one
    // pixel in from its anchor: to (11, 11) from the top left, to (9, 9) from the bottom right. A
    // border of -1 means no outline and no shift.
    const struct {
        int32_t border, anchor;
        std::vector<std::string> expected;
    } cases[] = {
        {0x00FF00,
         tl,
         {"colour 65280", "Hi 11,10 20", "Hi 10,11 20", "Hi 12,11 20", "Hi 11,12 20",
          "colour 16711935", "Hi 11,11 20", "colour 7"}},
        {0x00FF00,
         br,
         {"colour 65280", "Hi 9,8 40", "Hi 8,9 40", "Hi 10,9 40", "Hi 9,10 40", "colour 16711935",
          "Hi 9,9 40", "colour 7"}},
        {-1, tl, {"colour 16711935", "Hi 10,10 20", "colour 7"}},
    };
    for (const auto& c : cases) {
        ImageFont font(nullptr, nullptr, handset, 0xFF00FF, c.border);
        RecordingGraphics g;
        // Calling the base version directly keeps this out of the log. The closing "colour 7" is
        // therefore the font putting back the caller's colour.
        g.Graphics::setColor(7);
        font.drawString(g, u"Hi", 10, 10, c.anchor);
        EXPECT_EQ(c.expected, g.log) << c.border << " " << c.anchor;
        EXPECT_EQ(handset, g.getFont());
    }
}

TEST(ImageFontSystem, OutlineWidensTheMeasures) {
    auto handset = lcdui::Font::getFont(0, 1, 16);
    ImageFont plain(nullptr, nullptr, handset, 0, -1);
    // A border of 0 is black and counts as an outline; only a negative value such as -1 in the
    // font above goes without.
    ImageFont outlined(nullptr, nullptr, handset, 0, 0);
    EXPECT_EQ(handset->stringWidth(std::u16string_view(u"Hi")), plain.stringWidth(u"Hi"));
    EXPECT_EQ(plain.stringWidth(u"Hi") + 2, outlined.stringWidth(u"Hi"));
    EXPECT_EQ(handset->getHeight() + 2, outlined.getHeight());
    EXPECT_EQ(handset->getHeight(), plain.getHeight());
    // The extra two pixels belong to the string as a whole, one at each side, so single characters
    // and the baseline keep the handset's values.
    EXPECT_EQ(handset->charWidth(u'H'), outlined.charWidth(u'H'));
    EXPECT_EQ(2, outlined.getEmptyStringWidth());
    EXPECT_EQ(0, plain.getEmptyStringWidth());
    EXPECT_EQ(handset->getBaselinePosition(), outlined.getBaselinePosition());
}

TEST(ImageFontSystem, StripWithUnreadableTableKeepsTheFallbackSettings) {
    // The header announces three glyphs, but the data ends before the first run.
    auto in = streamOf(header(3, 0, 2, 1));
    ImageFont font(strip(), &in, nullptr, 0xFF00FF, 0x00FF00);
    EXPECT_EQ(0xFF00FF, font.mSystemFontColor);
    EXPECT_TRUE(font.mEnableSystemBorders);
    // The header was read, so the height is still its 2 + 1, while the text has no glyphs to add
    // to its width.
    EXPECT_EQ(3, font.getHeight()) << "still a strip font";
    EXPECT_EQ(0, font.stringWidth(u"ab"));
}

}  // namespace
