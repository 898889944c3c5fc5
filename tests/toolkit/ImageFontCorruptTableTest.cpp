/*
 * Builds an ImageFont from damaged copies of a real glyph table and checks that it can still be
 * measured and drawn. The fixture takes the table out of the archive "r0", and fontOf puts a
 * changed copy back and loads it through Resource, as the game would. One test cuts the table
 * short at various points, the other overwrites single fields. Each resulting font then goes
 * through exercise, which checks the character indices against the width table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/DataInputStream.h"
#include "toolkit/ImageFont.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using lcdui::Graphics;
using toolkit::ImageFont;
using toolkit::Resource;
using toolkit::ResourceIDs;
using toolkittest::ArchiveOverride;

// The small font's table of this build, cut or altered, as the pack's
// resource 119 (the last one before the table's end value is kept right).
class CorruptTable : public testing::Test {
  protected:
    void SetUp() override {
        Resource::initialize();
        const auto& t = Resource::sm_resourceStartOffset;
        m_r0 = ArchiveOverride::builtIn("r0");
        m_at = size_t(t[ResourceIDs::RID_DAT_FONT_SMALL]);
        // The size follows from the layout: 5 header bytes, 9 runs with 3 bytes each in front, and
        // 261 glyphs of 6 bytes make 5 + 27 + 1566 = 1598.
        m_table = m_r0.substr(m_at, 1598);
        // Fetched while the real archive is in use. The shared pointer keeps the strip for the
        // fonts built after freeResources.
        m_strip = Resource::getImage(ResourceIDs::RID_GFX_FONT_SMALL);
        Resource::freeResources();
    }

    // A font built from the table as changed; it must measure and draw every
    // character without reading outside its arrays.
    ImageFont fontOf(const std::string& table) {
        std::string r0 = m_r0;
        r0.replace(m_at, 1598,
                   table + std::string(1598 - std::min<size_t>(1598, table.size()), '\0'));
        // The archive ends right where the changed table ends, so reading a cut table runs into
        // the end of the data and not into zeros or the next resource.
        ArchiveOverride data({{"r0", r0.substr(0, m_at + table.size())}});
        Resource::initialize();
        auto in = Resource::getResourceStream(ResourceIDs::RID_DAT_FONT_SMALL);
        ImageFont font(m_strip, in.get(), nullptr, 0, -1);
        // Resources loaded from the changed archive are dropped before the override ends, so that
        // they don't reach the next case.
        Resource::freeResources();
        return font;
    }

    static void exercise(ImageFont& font) {
        auto canvas = lcdui::Image::createImage(64, 64);
        auto g = canvas->getGraphics();
        g->setClip(0, 0, 64, 64);
        std::u16string all;
        // Steps of 7 give 9363 characters spread over the whole 16-bit range, surrogates included.
        for (char32_t c = 0; c < 0x10000; c += 7) all += char16_t(c);
        for (char16_t c : all) {
            // -1 is allowed for a font without glyphs. Otherwise the index must fit the width
            // table, as it is used to look up widths.
            const int32_t index = font.getCharIndex(c);
            ASSERT_TRUE(index == -1 || size_t(index) < font.mCharacterWidths.size()) << int(c);
        }
        font.stringWidth(all);
        font.drawString(*g, all, 0, 32, Graphics::LEFT | Graphics::BASELINE);
        // 'A', U+2122 and U+FFFF aren't multiples of 7, so the string above lacks them.
        for (char16_t c : {u'A', u'\u2122', u'\0', u'\uFFFF'}) font.drawChar(*g, c, 5, 5, 20);
    }

    std::string m_r0;
    size_t m_at = 0;
    std::string m_table;
    std::shared_ptr<lcdui::Image> m_strip;
};

TEST_F(CorruptTable, CutTableKeepsTheGlyphsReadSoFar) {
    const ImageFont whole = fontOf(m_table);
    // The cuts fall before the header, inside it, after it, after the first run's own header,
    // inside the first glyph, in a later run and one byte before the end.
    for (size_t cut :
         {size_t(0), size_t(2), size_t(5), size_t(8), size_t(11), size_t(600), size_t(1597)}) {
        ImageFont font = fontOf(m_table.substr(0, cut));
        exercise(font);
        // The first run (from U+0020) is read first: what was read is right.
        if (cut >= 5 + 3 + 6 * 60) {
            // Only the cuts at 600 and 1597 get here. 'A' is 33 places after the space, so its
            // record ends at 8 + 34 * 6 = 212, well before both.
            EXPECT_EQ(whole.mCharacterWidths[size_t(whole.getCharIndex(u'A'))],
                      font.mCharacterWidths[size_t(font.getCharIndex(u'A'))])
                << cut;
        }
        if (cut < 5 + 3 + 6) {
            // The first glyph is complete at byte 14, so the cuts up to 11 leave none, not even a
            // space to stand in for other characters.
            EXPECT_EQ(-1, font.getCharIndex(u'A')) << cut << ": nothing read, no glyphs";
            EXPECT_EQ(0, font.stringWidth(u"AB")) << cut;
        }
    }
}

TEST_F(CorruptTable, AlteredHeadersAndRunsStayInsideTheTables) {
    const ImageFont whole = fontOf(m_table);
    const int32_t wideA = whole.mCharacterWidths[size_t(whole.getCharIndex(u'A'))];
    const struct {
        const char* what;
        size_t at;
        // Values with a zero byte are given with their length, as a plain literal would end at the
        // zero.
        std::string bytes;
        std::function<void(const ImageFont&)> expect;
    } cases[] = {
        {"negative count", 0, "\xFF\xF0",
         [](const ImageFont& f) {
             // The count is read as a signed 16-bit number, so FF F0 is -16 and is treated as no
             // glyphs.
             EXPECT_EQ(-1, f.getCharIndex(u'A'));
             EXPECT_TRUE(f.mCharacterWidths.empty());
         }},
        {"count larger than the runs", 0, "\x7F\xFF",
         [&](const ImageFont& f) {
             // The width table is sized by the count in the header, not by the glyphs that follow,
             // which still have to be found at their right places.
             EXPECT_EQ(32767u, f.mCharacterWidths.size());
             EXPECT_EQ(wideA, f.mCharacterWidths[size_t(f.getCharIndex(u'A'))]);
         }},
        {"count smaller than the first run", 0, std::string("\x00\x05", 2),
         [](const ImageFont& f) {
             // Indices are given out from count - 1 downwards: with a count of 5 the space gets 4
             // and '$', the fifth character, gets 0. Later characters share the index of the
             // space.
             EXPECT_EQ(4, f.getCharIndex(u' '));
             EXPECT_EQ(0, f.getCharIndex(u'$'));
             EXPECT_EQ(4, f.getCharIndex(u'A')) << "unread glyphs are spaces";
         }},
        {"run longer than the rest", 5, "\xFF",
         [](const ImageFont& f) { EXPECT_EQ(261u, f.mCharacterWidths.size()); }},
        {"glyph record with negative sizes", 8, std::string("\x10\x80\x00\x80\x80\x80", 6),
         [](const ImageFont& f) {
             // Sizes are signed bytes, so 0x80 comes through as a width of -128. The drawing in
             // exercise has to cope with it.
             EXPECT_EQ(-128, f.mCharacterWidths[size_t(f.getCharIndex(u' '))]);
         }},
    };
    for (const auto& c : cases) {
        std::string table = m_table;
        // As many bytes are replaced as are put in, so the table keeps its 1598 bytes and the
        // later fields stay in place.
        table.replace(c.at, c.bytes.size(), c.bytes);
        ImageFont font = fontOf(table);
        SCOPED_TRACE(c.what);
        c.expect(font);
        exercise(font);
    }
}

}  // namespace
