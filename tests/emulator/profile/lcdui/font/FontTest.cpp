/*
 * Tests lcdui::Font with and without a handset font set. Without one, fixed metrics and the host
 * font are used; with one, glyphs come from a .cor metrics table and a .png atlas, taken from a
 * folder on disk or from the built-in archive. Since the loaded files are static, tests pick a set
 * through useSet() and then build new Font objects, the first of which triggers the load. Most
 * drawing checks paint on white paper and compare or count the pixels that changed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostFiles.h"
#include "emulator/host/Launch.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/archive/Archive.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"

namespace {

using core::Bytes;
using core::HostConfiguration;
using core::HostFiles;
using lcdui::Font;
using platform::RasterImage;

namespace fs = std::filesystem;

// Opaque white. Any pixel that differs from it counts as ink.
constexpr uint32_t kPaper = 0xFFFFFFFF;
const char* const kSets[] = {"NK-3300", "NK-6020", "NK-6600", "SE-S700", "SI-SL55"};
const char* const kFiles[] = {"small_plain", "small_bold",  "medium_plain",
                              "medium_bold", "large_plain", "large_bold"};

// The fonts load their files once per process; tests that switch sets clear
// the loaded files and build fresh fonts.
void useSet(const std::string& set) {
    // This only records the name. The files are read when the next Font is built, so useSet() has
    // to come before the constructor.
    HostConfiguration::emuHandsetFont = set;
    for (Font::File* f :
         {&Font::emuFontSmallPlainCor, &Font::emuFontSmallBoldCor, &Font::emuFontMediumPlainCor,
          &Font::emuFontMediumBoldCor, &Font::emuFontLargePlainCor, &Font::emuFontLargeBoldCor,
          &Font::emuFontSmallPlainPng, &Font::emuFontSmallBoldPng, &Font::emuFontMediumPlainPng,
          &Font::emuFontMediumBoldPng, &Font::emuFontLargePlainPng, &Font::emuFontLargeBoldPng}) {
        f->reset();
    }
    // Without this the next Font would take the files as loaded and find the twelve pointers
    // empty.
    Font::emuResourcesLoaded = false;
}

// Gives a copy of the entry, or an empty array when the archive has no such name, so callers check
// the size before they index into it.
Bytes archiveEntry(const std::string& name) {
    const platform::ArchiveEntry* e = platform::Archive::find(name);
    if (!e) return {};
    return Bytes(reinterpret_cast<const int8_t*>(e->data),
                 reinterpret_cast<const int8_t*>(e->data) + e->size);
}

// A working directory of our own, for the font set folders on disk.
class InTempDir : public ::testing::Test {
  protected:
    // The font folders are looked up relative to the working directory, which is why the test
    // moves there. The process id in the name keeps test processes running side by side apart.
    void SetUp() override {
        m_old = fs::current_path();
        m_dir = fs::temp_directory_path() / ("zavrosk-font-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    void TearDown() override {
        // Leave the directory before deleting it. The last call drops the files loaded from it, so
        // that later tests do not see them.
        fs::current_path(m_old);
        fs::remove_all(m_dir);
        useSet("");
    }
    void writeFile(const std::string& set, const std::string& name, const Bytes& bytes) {
        // Uses the same layout as the archive names, so a file written here stands in for the
        // archive entry of that name.
        fs::path folder = fs::path("QuillibarEmuFonts") / set;
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    fs::path m_old, m_dir;
};

RasterImage drawn(Font& font, std::u16string_view text, int32_t x, int32_t y, int32_t color,
                  int32_t w = 60, int32_t h = 30) {
    // Returns a copy of the raster. The context's own colour is left alone, so a tint in the
    // result comes from the colour argument.
    auto r = std::make_shared<RasterImage>(w, h, kPaper);
    platform::RasterGraphics g(r);
    font.drawString(g, text, x, y, color);
    return *r;
}

int32_t inkCount(const RasterImage& r) {
    int32_t n = 0;
    for (int32_t y = 0; y < r.height(); ++y)
        for (int32_t x = 0; x < r.width(); ++x) n += r.pixel(x, y) != kPaper;
    return n;
}

// --- without a font set ------------------------------------------------------

TEST(FontFallback, MetricsFollowTheSize12) {
    useSet("");
    // Each key is a style in the low three bits plus a size of 0, 8 or 16. Key 17, for example,
    // splits into style 1 (bold) and size 16 (large).
    for (int32_t key : {0, 1, 8, 9, 16, 17}) {
        Font font(Font::FACE_SYSTEM, key & 7, key & 0x18);
        SCOPED_TRACE(key);
        EXPECT_EQ(font.emuFontImg, nullptr);
        // The two kinds of measure differ: strings count 8 per character (3 * 8 = 24, and 2 * 8 =
        // 16 for the substring), while single characters and character arrays count 12 (3 * 12 =
        // 36).
        EXPECT_EQ(font.stringWidth(u"abc"), 24);
        EXPECT_EQ(font.stringWidth(nullptr), 0);
        EXPECT_EQ(font.charWidth(u'a'), 12);
        EXPECT_EQ(font.getHeight(), 12);
        EXPECT_EQ(font.getBaselinePosition(), 8);
        const char16_t chars[] = u"abcd";
        EXPECT_EQ(font.charsWidth(chars, 1, 3), 36);
        EXPECT_EQ(font.substringWidth(u"abcd", 1, 2), 16);
        // The array has 5 elements with its terminator, and 3 + 3 = 6 reaches past it.
        EXPECT_THROW(font.charsWidth(chars, 3, 3), base::ArrayIndexOutOfBoundsException);
        EXPECT_THROW(font.substringWidth(u"abcd", -1, 2), base::StringIndexOutOfBoundsException);
    }
}

TEST(FontFallback, DrawStringPutsTheBaseline12BelowY) {
    useSet("");
    Font font(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    // Without a usable host font nothing would be drawn, and the pixel checks below would have
    // nothing to look at.
    ASSERT_TRUE(Font::font && Font::font->available());
    auto raster = std::make_shared<RasterImage>(40, 30, kPaper);
    const RasterImage& r = *raster;
    platform::RasterGraphics g(raster);
    g.setColor(0xFF000000);
    g.setFont(Font::font);
    // The colour passed here differs from the context's black, so the pixel check tells which of
    // the two was used.
    font.drawString(g, u"HH", 2, 5, 0x123456);
    int32_t bottom = -1, top = 30;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if (r.pixel(x, y) != kPaper) {
                EXPECT_EQ(r.pixel(x, y), 0xFF000000u);  // the context's colour, no blending
                bottom = std::max(bottom, y);
                top = std::min(top, y);
            }
    EXPECT_EQ(bottom, 5 + 12 - 1);  // capitals end on the row above the baseline
    EXPECT_GE(top, 5);
}

TEST(FontFallback, KeysAndSpecifiersChooseTheSixFonts) {
    useSet("");
    struct Case {
        int32_t style, size;
        // The address of the static slot, read at the comparison and not when the table is built.
        // A font that is created late is therefore still found.
        std::shared_ptr<Font>* expected;
    };
    // The first six rows are the plain and bold styles in three sizes. The last three match none
    // of the six keys, because of an italic style, an underlined bold one and a size of 8 + 16 =
    // 24; they fall back to small plain.
    const Case cases[] = {
        {0, 0, &Font::mediumPlainFont},
        {1, 0, &Font::mediumBoldFont},
        {0, 8, &Font::smallPlainFont},
        {1, 8, &Font::smallBoldFont},
        {0, 16, &Font::largePlainFont},
        {1, 16, &Font::largeBoldFont},
        {Font::STYLE_ITALIC, 0, &Font::smallPlainFont},
        {Font::STYLE_UNDERLINED | 1, 16, &Font::smallPlainFont},
        {0, 24, &Font::smallPlainFont},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Font::getFont(Font::FACE_PROPORTIONAL, c.style, c.size), *c.expected)
            << c.style << " " << c.size;
    }
    EXPECT_EQ(Font::getFont(Font::FONT_STATIC_TEXT), Font::mediumPlainFont);
    EXPECT_EQ(Font::getFont(Font::FONT_INPUT_TEXT), Font::mediumBoldFont);
    EXPECT_EQ(Font::getDefaultFont(), Font::mediumPlainFont);
    EXPECT_EQ(Font::smallBoldFont->getStyle(), 1);
    EXPECT_EQ(Font::smallBoldFont->getSize(), 8);
    EXPECT_TRUE(Font::smallBoldFont->isBold());
    EXPECT_FALSE(Font::smallBoldFont->isPlain());
}

TEST(FontFallback, UnknownSetFallsBackSilently) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Both captures are already running, so a message from the set lookup or from the load would
    // be seen. A set that does not exist is no error, unlike a file that exists but cannot be
    // read.
    useSet("NK-9999");
    Font font(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_EQ(font.emuFontImg, nullptr);
    EXPECT_EQ(font.getHeight(), 12);
    useSet("");
}

// --- the built-in sets -------------------------------------------------------

struct Cell {
    // The place of a glyph in the atlas: its top left corner and its size, in pixels.
    int32_t x, y, w, h;
};

TEST(FontSets, ArchiveFilesAreWellFormed) {
    std::map<std::string, int32_t> heights;
    for (const char* set : kSets) {
        for (const char* file : kFiles) {
            const std::string base = std::string("QuillibarEmuFonts/") + set + "/" + file;
            SCOPED_TRACE(base);
            Bytes cor = archiveEntry(base + ".cor");
            Bytes png = archiveEntry(base + ".png");
            // 256 records of 6 bytes, one for each character code from 32 to 287.
            ASSERT_EQ(cor.size(), 1536u);
            // 8-bit palette image, 256 palette entries, a transparency chunk.
            ASSERT_GT(png.size(), 33u + 12u);
            // The 8-byte signature and the chunk's length and name take 16 bytes, then width and
            // height take 8 more. Byte 24 is thus the bit depth and byte 25 the colour type, where
            // 3 means palette.
            EXPECT_EQ(png[24], 8);
            EXPECT_EQ(png[25], 3);
            std::string text(png.begin(), png.end());
            size_t plte = text.find("PLTE");
            ASSERT_NE(plte, std::string::npos);
            // A chunk's 4-byte length stands before its name, so these are its two low bytes. 256
            // entries of 3 bytes make 768. The casts keep a byte above 127 from being extended as
            // negative.
            EXPECT_EQ(
                (static_cast<uint8_t>(png[plte - 2]) << 8) | static_cast<uint8_t>(png[plte - 1]),
                768);
            EXPECT_NE(text.find("tRNS"), std::string::npos);

            std::shared_ptr<RasterImage> atlas = HostFiles::loadImage(png, nullptr, nullptr);
            ASSERT_TRUE(atlas);
            EXPECT_GE(atlas->width(), 45);
            EXPECT_LE(atlas->width(), 260);
            EXPECT_GE(atlas->height(), 45);
            EXPECT_LE(atlas->height(), 260);
            // Glyph pixels opaque black, everything else transparent.
            for (int32_t y = 0; y < atlas->height(); ++y)
                for (int32_t x = 0; x < atlas->width(); ++x) {
                    uint32_t p = atlas->pixel(x, y);
                    ASSERT_TRUE(p == 0xFF000000u || (p >> 24) == 0) << x << "," << y;
                }

            // Byte 3 of the first record, the one for the space, serves as the line height of the
            // whole font.
            const int32_t height = cor[3];
            heights[std::string(set) + file] = height;
            int32_t glyphs = 0;
            for (size_t k = 0; k < 256; ++k) {
                // Record k describes character 32 + k. Byte 1 is the distance from the top of the
                // line, byte 2 the width, byte 3 the height, and bytes 4 and 5 the position in the
                // atlas. A width of 0 means that the character has no glyph.
                const int8_t* r = cor.data() + 6 * k;
                if (r[2] == 0) continue;
                ++glyphs;
                // Positions are stored less 128 to fit a signed byte: -128 stands for 0 and 127
                // for 255, so no cell can start beyond 255.
                Cell c{r[4] + 128, r[5] + 128, r[2], r[3]};
                EXPECT_GE(r[1], 0);
                // The glyph has to end within the line height, or it would run into the line
                // below.
                EXPECT_LE(r[1] + c.h, height) << k;
                EXPECT_LE(c.x + c.w, atlas->width()) << k;
                EXPECT_LE(c.y + c.h, atlas->height()) << k;
            }
            EXPECT_GT(glyphs, 190);  // ASCII, Latin-1 and the start of Latin Extended-A
            // 'A' is record 65 - 32 = 33, so its height is at byte 6 * 33 + 3 = 201. It must fill
            // the whole line height.
            EXPECT_EQ(cor[6 * ('A' - 32) + 3], height);
        }
    }
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        const std::string s = set;
        // Small must be strictly lower than large, while medium may tie with either of them.
        EXPECT_LT(heights[s + "small_plain"], heights[s + "large_plain"]);
        EXPECT_LE(heights[s + "small_plain"], heights[s + "medium_plain"]);
        EXPECT_LE(heights[s + "medium_plain"], heights[s + "large_plain"]);
        for (const char* size : {"small", "medium", "large"}) {
            // Equal heights mean that changing between plain and bold does not change the line
            // spacing.
            EXPECT_EQ(heights[s + size + "_plain"], heights[s + size + "_bold"]);
        }
        // The comparison is strict, so the set with the tallest lines must not be compared with
        // itself.
        if (s != "SE-S700") {
            for (const char* file : kFiles)
                EXPECT_LT(heights[s + file], heights[std::string("SE-S700") + file]);
        }
    }
    // By screen size, as the launcher picks the sets: never smaller on a larger screen.
    const char* const byScreen[] = {"SI-SL55", "NK-3300", "NK-6020", "NK-6600", "SE-S700"};
    for (const char* file : kFiles) {
        for (size_t i = 1; i < std::size(byScreen); ++i) {
            EXPECT_LE(heights[std::string(byScreen[i - 1]) + file],
                      heights[std::string(byScreen[i]) + file])
                << byScreen[i] << " " << file;
        }
    }
}

TEST(FontSets, LaunchFontOptionSelectsTheSet) {
    useSet("");
    // The option sets the same field as useSet() but leaves the loaded flag alone, so the flag is
    // cleared by hand before a Font is built.
    host::Launch::readOptions({"-font", "SE-S700"});
    ASSERT_EQ(HostConfiguration::emuHandsetFont, "SE-S700");
    Font::emuResourcesLoaded = false;
    Font font(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE);
    ASSERT_NE(font.emuFontImg, nullptr);
    // Compares contents, as archiveEntry() makes a new copy on each call.
    EXPECT_EQ(*font.emuFontCor, archiveEntry("QuillibarEmuFonts/SE-S700/large_bold.cor"));
    EXPECT_GT(inkCount(drawn(font, u"Zavrosk", 0, 0, 0x00AA00)), 30);
    useSet("");
}

TEST(FontSets, BoldReallyDiffersFromPlain) {
    for (const char* set : kSets) {
        for (const char* size : {"small", "medium", "large"}) {
            SCOPED_TRACE(std::string(set) + size);
            const std::string base = std::string("QuillibarEmuFonts/") + set + "/" + size;
            Bytes plainCor = archiveEntry(base + "_plain.cor"),
                  boldCor = archiveEntry(base + "_bold.cor");
            Bytes plainPng = archiveEntry(base + "_plain.png"),
                  boldPng = archiveEntry(base + "_bold.png");
            auto plain = HostFiles::loadImage(plainPng, nullptr, nullptr);
            auto bold = HostFiles::loadImage(boldPng, nullptr, nullptr);
            ASSERT_TRUE(plain && bold);
            // inkCount() will not do here, because the transparent pixels of an atlas also differ
            // from the paper. Only opaque black is counted.
            auto ink = [](const RasterImage& a) {
                int32_t n = 0;
                for (int32_t i = 0; i < a.width() * a.height(); ++i)
                    n += a.pixels()[i] == 0xFF000000u;
                return n;
            };
            // Bold needs over a tenth more ink: with 1000 plain pixels it must have more than
            // 1100.
            EXPECT_GT(ink(*bold), ink(*plain) * 11 / 10);
            int32_t plainWidth = 0, boldWidth = 0;
            for (char c = 'a'; c <= 'z'; ++c) {
                plainWidth += plainCor[6 * (c - 32) + 2];
                boldWidth += boldCor[6 * (c - 32) + 2];
            }
            EXPECT_GT(boldWidth, plainWidth);
        }
    }
}

TEST(FontSets, GlyphsLandWhereTheMetricsSay) {
    useSet("SE-S700");
    Font font(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    ASSERT_NE(font.emuFontImg, nullptr);
    const Bytes& cor = *font.emuFontCor;
    EXPECT_EQ(font.getHeight(), cor[3]);
    // The baseline lies a third of the height, rounded down, above the bottom: a height of 20
    // would give 20 - 6 = 14.
    EXPECT_EQ(font.getBaselinePosition(), cor[3] - cor[3] / 3);
    Bytes png = *font.emuFontPng;
    std::shared_ptr<RasterImage> atlas = HostFiles::loadImage(png, nullptr, nullptr);
    ASSERT_TRUE(atlas);

    const std::u16string text = u"Wg\n\u00e9\u0080x";  // \n and U+0080 have no glyph
    const int32_t x0 = 3, y0 = 4, color = 0xC03020;
    // The expected picture is put together from the metrics and the atlas alone, so it does not
    // depend on drawString().
    RasterImage expected(70, 30, kPaper);
    int32_t pen = x0;
    for (char16_t c : text) {
        // Characters below 32 have no record, and c - 32 would be negative. U+0080 does have a
        // record, whose width of 0 makes it vanish without a test of its own.
        if (c < 32) continue;
        const int8_t* r = cor.data() + 6 * (c - 32);
        for (int32_t y = 0; y < r[3]; ++y)
            for (int32_t x = 0; x < r[2]; ++x) {
                const int32_t px = pen + x, py = y0 + r[1] + y;
                // The bounds test covers only the right and bottom edges, as the pen starts at 3
                // and the records of this set have no negative offsets.
                if ((atlas->pixel(r[4] + 128 + x, r[5] + 128 + y) >> 24) != 0 && px < 70 && py < 30)
                    expected.setPixel(px, py, 0xFF000000u | color);
            }
        // The advance is just the cell width, with no extra gap, which is also why stringWidth()
        // must equal the distance the pen has moved.
        pen += r[2];
    }
    EXPECT_EQ(font.stringWidth(text), pen - x0);
    RasterImage got = drawn(font, text, x0, y0, color, 70, 30);
    ASSERT_GT(inkCount(got), 20);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 70; ++x)
            ASSERT_EQ(got.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    // The caller's clip survives the glyph clips.
    auto raster = std::make_shared<RasterImage>(70, 30, kPaper);
    const RasterImage& r = *raster;
    platform::RasterGraphics g(raster);
    // With the origin moved by 1, a clip at x = -1 begins at raster column 0 and covers columns 0
    // to 4. Passing x0 - 1 to drawString() puts the text at the same raster position as before.
    g.translate(1, 0);
    g.setClip(-1, 0, 5, 30);
    font.drawString(g, text, x0 - 1, y0, color);
    EXPECT_EQ(g.clipLeft(), 0);
    EXPECT_EQ(g.clipWidth(), 5);
    EXPECT_EQ(g.clipHeight(), 30);
    // Column 5 is the first one outside the caller's clip. A glyph clip that replaced it instead
    // of narrowing it would leave ink here.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 5; x < 70; ++x) ASSERT_EQ(r.pixel(x, y), kPaper);
}

TEST(FontSets, CacheSlotsCycleOverSeventeenColours) {
    useSet("NK-6600");
    Font font(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_SMALL);
    ASSERT_NE(font.emuFontImg, nullptr);
    // Slot 0 starts out with the atlas as stored. Holding a reference keeps that image alive, so
    // its address cannot be reused and spoil the comparison below.
    const std::shared_ptr<lcdui::Image> untinted = font.emuFontCacheImg[0];
    // Colour 0 uses the atlas as stored, without a new slot.
    RasterImage black = drawn(font, u"A", 0, 0, 0);
    EXPECT_EQ(font.emuFontCacheCnt, 0);
    EXPECT_EQ(font.emuFontImg, untinted);
    EXPECT_GT(inkCount(black), 0);
    // Colours 1 to 15 take the slots of the same number, the 16th wraps to slot 0 and the 17th to
    // slot 1. The counter names the slot filled last, not the number of slots in use.
    for (int32_t i = 1; i <= 17; ++i) {
        drawn(font, u"A", 0, 0, 0x010101 * i);
        const int32_t slot = i % 16;
        EXPECT_EQ(font.emuFontCacheCnt, slot) << i;
        EXPECT_EQ(font.emuFontCacheRGB[slot], 0x010101 * i);
        EXPECT_EQ(font.emuFontImg, font.emuFontCacheImg[slot]);
    }
    EXPECT_NE(font.emuFontCacheImg[0], untinted);  // the 16th colour took slot 0
    // A cached colour is found again without taking a slot.
    const auto cached = font.emuFontCacheImg[5];
    // Colour 5 is still in slot 5, as only slots 0 and 1 were taken over. The counter stays at 1
    // while the current image changes to the cached one.
    RasterImage again = drawn(font, u"A", 0, 0, 0x050505);
    EXPECT_EQ(font.emuFontCacheCnt, 1);
    EXPECT_EQ(font.emuFontImg, cached);
    int32_t tinted = 0;
    for (int32_t i = 0; i < again.width() * again.height(); ++i)
        tinted += again.pixels()[i] == 0xFF050505u;
    // Every inked pixel has exactly the new colour, so tinting neither adds or loses pixels nor
    // leaves mixed shades.
    EXPECT_EQ(tinted, inkCount(black));
}

// --- font set folders on disk ----------------------------------------------------

TEST_F(InTempDir, DiskFilesOverrideTheArchiveOneByOne) {
    Bytes cor = archiveEntry("QuillibarEmuFonts/SE-S700/medium_plain.cor");
    ASSERT_EQ(cor.size(), 1536u);
    for (size_t at = 0; at < cor.size(); at += 6) cor[at] = 5;  // byte 0 is ignored
    cor[6 * ('A' - 32) + 2] = 0;                                // no 'A' in the disk copy
    // Only the metrics are put on disk. The atlas of this font and both files of the large one
    // still come from the archive.
    writeFile("SE-S700", "medium_plain.cor", cor);
    useSet("SE-S700");
    Font medium(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    Font large(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_LARGE);
    EXPECT_EQ(medium.stringWidth(u"A"), 0);
    EXPECT_GT(large.stringWidth(u"A"), 0);
    // Index 6 is byte 0 of the second record. The file had 5 there, so the loaded copy is seen to
    // have that byte cleared.
    EXPECT_EQ(medium.emuFontCor->at(6), 0);

    // Byte 0 = 5 everywhere draws exactly as the archive's zeros.
    Bytes archiveCor = archiveEntry("QuillibarEmuFonts/SE-S700/medium_plain.cor");
    Font reference(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    // This font loaded the disk copy too, so its metrics are swapped for the archive's before
    // drawing. "Hello" has no 'A', the one glyph in which the two tables differ apart from byte 0.
    reference.emuFontCor = std::make_shared<Bytes>(archiveCor);
    RasterImage a = drawn(medium, u"Hello", 2, 2, 0x0000FF);
    RasterImage b = drawn(reference, u"Hello", 2, 2, 0x0000FF);
    EXPECT_EQ(std::vector<uint32_t>(a.pixels(), a.pixels() + 60 * 30),
              std::vector<uint32_t>(b.pixels(), b.pixels() + 60 * 30));
}

TEST_F(InTempDir, CorruptFilesNeverReadOutsideTheirArrays) {
    // Metrics shorter than one record; records whose cells lie outside the atlas.
    writeFile("NK-3300", "small_plain.cor", Bytes{0, 0, 4});
    Bytes outside(1536, 0);
    // Each cell starts at 127 + 128 = 255 in both directions and is 120 wide and 127 high, so it
    // ends at 375 and 382, far beyond the atlas. The offset of -100 also pulls the glyph above the
    // line.
    for (size_t at = 0; at < outside.size(); at += 6) {
        outside[at + 1] = -100;
        outside[at + 2] = 120;
        outside[at + 3] = 127;
        outside[at + 4] = 127;
        outside[at + 5] = 127;
    }
    writeFile("NK-3300", "medium_plain.cor", outside);
    writeFile("NK-3300", "large_plain.png", Bytes(100, 7));  // no PNG at all
    useSet("NK-3300");

    Font shortCor(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_SMALL);
    // The height is byte 3 of the first record, which a file of 3 bytes does not reach. Measures
    // then come out as 0 instead of being read past the end.
    EXPECT_EQ(shortCor.getHeight(), 0);
    EXPECT_EQ(shortCor.stringWidth(u"abc"), 0);
    EXPECT_EQ(shortCor.charWidth(u'a'), 0);
    EXPECT_EQ(inkCount(drawn(shortCor, u"abc", 0, 0, 0xFF)), 0);

    Font far(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    // Measuring uses the widths alone, 2 * 120, and does not ask whether the cells exist in the
    // atlas.
    EXPECT_EQ(far.stringWidth(u"ab"), 240);
    // From y = 20 the glyph box covers rows -80 to 46, right across the raster, so the blank
    // result is not due to drawing off the canvas.
    EXPECT_EQ(inkCount(drawn(far, u"ab", 0, 20, 0xFF)), 0);

    // Capture from before the constructor until after the drawing, so the decoding error is caught
    // whichever of the two steps prints it.
    testing::internal::CaptureStdout();
    Font broken(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_LARGE);
    RasterImage r = drawn(broken, u"abc", 0, 0, 0x00FF00);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error leyendo data Imagen"), std::string::npos);
    EXPECT_EQ(inkCount(r), 0);
    EXPECT_GT(broken.stringWidth(u"abc"), 0);  // the metrics still measure
}

TEST_F(InTempDir, UnreadableDiskFileIsReportedAndSkipped) {
    fs::create_directories("QuillibarEmuFonts/SI-SL55/small_bold.cor");  // exists, cannot be read
    testing::internal::CaptureStdout();
    // The first Font built after this loads the whole set, and the second finds it loaded. That is
    // why the message is expected exactly once.
    useSet("SI-SL55");
    Font smallBold(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_SMALL);
    Font largeBold(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error leyendo: QuillibarEmuFonts/SI-SL55/small_bold.cor\n");
    // The archive has this file as well, but a disk file that exists and cannot be read is not
    // replaced by it; the metrics stay null.
    EXPECT_EQ(smallBold.emuFontCor, nullptr);
    // The load went on with the next files.
    EXPECT_NE(largeBold.emuFontCor, nullptr);
    // The large bold files are the check that one failed read does not end the load.
    EXPECT_NE(largeBold.emuFontImg, nullptr);
    // An atlas without metrics neither measures nor draws, and never fails.
    EXPECT_EQ(smallBold.stringWidth(u"abc"), 0);
    EXPECT_EQ(inkCount(drawn(smallBold, u"abc", 0, 0, 0xFF)), 0);
}

}  // namespace
