/*
 * The tests draw short texts in one ink colour on a white raster and judge the font by the pixels,
 * text widths and file it reports. One helper sets up raster, clip and colour, the other reduces a
 * raster to the bounds and count of its ink. Most tests need the Liberation Sans faces installed,
 * with Arial resolving to them. The last two cover a font that can't be loaded, which must still
 * be usable and draw nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/font/SystemFont.h"
#include "platform/raster/RasterGraphics.h"

namespace {

using platform::RasterGraphics;
using platform::RasterImage;
using platform::SystemFont;

constexpr uint32_t kWhite = 0xFFFFFFFF;
// Differs from white in each colour channel, so a mix of the two shows up as a third colour.
constexpr uint32_t kInk = 0xFF102030;

// Starts inside out, so the first pixel sets all four sides. Right and bottom are inclusive: a
// single pixel at (3, 4) gives left = right = 3. With a count of 0 the sides mean nothing.
struct Box {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    int32_t count = 0;
};

// Bounds of the pixels that are not background; fails on any third colour,
// which would mean blending.
Box inkBox(const RasterImage& r, uint32_t ink = kInk) {
    Box box;
    for (int32_t y = 0; y < r.height(); ++y) {
        for (int32_t x = 0; x < r.width(); ++x) {
            uint32_t p = r.pixel(x, y);
            if (p == kWhite) continue;
            // An EXPECT rather than an ASSERT, which can't be used in a function that returns a
            // value. A pixel of the wrong colour is reported and still counted.
            EXPECT_EQ(p, ink) << "at " << x << "," << y;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

// Draws text on a fresh white raster through a context with the given clip.
std::shared_ptr<RasterImage> drawOn(SystemFont& font, int32_t w, int32_t h,
                                    std::u16string_view text, int32_t x, int32_t y,
                                    int32_t clipX = 0, int32_t clipY = 0, int32_t clipW = -1,
                                    int32_t clipH = -1) {
    auto r = std::make_shared<RasterImage>(w, h, kWhite);
    RasterGraphics g(r);
    g.setColor(kInk);
    // A negative clip width or height stands for that of the whole raster, so callers that leave
    // the clip out get no clipping inside it.
    g.setClip(clipX, clipY, clipW < 0 ? w : clipW, clipH < 0 ? h : clipH);
    font.drawString(g, text, x, y);
    return r;
}

TEST(SystemFont, ArialBoldResolvesToLiberationSansBold) {
    auto font = SystemFont::match("Arial", SystemFont::Weight::Bold, 12);
    ASSERT_TRUE(font->available());
    // Only the file name is compared, as the font directory differs between systems.
    EXPECT_EQ(std::filesystem::path(font->file()).filename(), "LiberationSans-Bold.ttf");
    EXPECT_EQ(font->size(), 12);
    auto plain = SystemFont::match("Arial", SystemFont::Weight::Plain, 12);
    EXPECT_EQ(std::filesystem::path(plain->file()).filename(), "LiberationSans-Regular.ttf");
    // Bold is wider in these metric-compatible faces, as in the original.
    EXPECT_GT(font->stringWidth(u"Hamburgefonstiv"), plain->stringWidth(u"Hamburgefonstiv"));
}

TEST(SystemFont, DrawsSolidPixelsAboveTheBaseline) {
    auto font = SystemFont::match("Arial", SystemFont::Weight::Bold, 12);
    ASSERT_TRUE(font->available());
    auto r = drawOn(*font, 40, 24, u"HH", 3, 15);
    Box box = inkBox(*r);
    ASSERT_GT(box.count, 0);
    // Capitals sit on the baseline: the last ink row is the one above y = 15.
    EXPECT_EQ(box.bottom, 14);
    EXPECT_GE(box.top, 15 - font->ascent());
    EXPECT_GE(box.left, 3);
    // The ink has to stay within the advance width, which is what callers rely on to place the
    // text that follows.
    EXPECT_LT(box.right, 3 + font->stringWidth(u"HH"));
    // The context's translation moves the text with everything else.
    auto moved = std::make_shared<RasterImage>(40, 24, kWhite);
    RasterGraphics g(moved);
    g.setColor(kInk);
    g.translate(5, 2);
    // (-2, 13) moved by (5, 2) is (3, 15), the origin of the first drawing, so the two rasters
    // must match pixel for pixel.
    font->drawString(g, u"HH", -2, 13);
    EXPECT_EQ(std::vector<uint32_t>(moved->pixels(), moved->pixels() + 40 * 24),
              std::vector<uint32_t>(r->pixels(), r->pixels() + 40 * 24));
}

TEST(SystemFont, ClipAndRasterEdgesBoundTheDrawing) {
    auto font = SystemFont::match("Arial", SystemFont::Weight::Bold, 12);
    ASSERT_TRUE(font->available());
    auto full = drawOn(*font, 40, 24, u"WW", 2, 14);
    // The clip starts at (5, 4) and is 7 wide and 6 high, so it covers columns 5 to 11 and rows 4
    // to 9.
    auto clipped = drawOn(*font, 40, 24, u"WW", 2, 14, 5, 4, 7, 6);
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            bool inside = x >= 5 && x < 12 && y >= 4 && y < 10;
            // Inside the clip the pixels must equal those of the unclipped drawing, so clipping
            // may neither shift nor reshape the glyphs.
            EXPECT_EQ(clipped->pixel(x, y), inside ? full->pixel(x, y) : kWhite) << x << "," << y;
        }
    }
    // Text hanging over every edge and far-off origins.
    auto small = drawOn(*font, 6, 5, u"WWW", -4, 3);
    // The text starts 4 pixels left of a raster only 6 wide, yet some of it must still show.
    EXPECT_GT(inkBox(*small).count, 0);
    // Adding glyph offsets to origins this close to the limits of int32_t would overflow; the
    // drawing must come out empty, not wrap round into the raster.
    for (auto [x, y] : {std::pair{INT32_MAX - 2, 8}, {INT32_MIN, INT32_MIN}, {0, INT32_MAX}}) {
        EXPECT_EQ(inkBox(*drawOn(*font, 6, 5, u"WW", x, y)).count, 0);
    }
}

// The lookup in the background ends at the same face; threads that use the
// font before it has settled all wait for it and see the same.
TEST(SystemFont, BackgroundMatchIsTheSameFontForEveryThreadThatUsesIt) {
    auto direct = SystemFont::match("Arial", SystemFont::Weight::Bold, 12);
    ASSERT_TRUE(direct->available());
    const auto expected = drawOn(*direct, 60, 20, u"Wave", 2, 14);
    auto later = SystemFont::matchInBackground("Arial", SystemFont::Weight::Bold, 12);
    EXPECT_EQ(later->size(), 12);
    // Sized before the threads start, so each one writes only its own elements and needs no lock.
    std::vector<std::shared_ptr<RasterImage>> drawn(4);
    std::vector<int32_t> widths(4);
    std::vector<std::thread> users;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // The index is captured by copy because the loop goes on changing it. The rest is captured
        // by reference, which holds because all threads are joined before those variables go.
        users.emplace_back([&, i] {
            widths[i] = later->stringWidth(u"Wave");
            drawn[i] = drawOn(*later, 60, 20, u"Wave", 2, 14);
        });
    }
    // The joins also make the threads' results visible here, so nothing may read them earlier.
    for (auto& user : users) user.join();
    EXPECT_TRUE(later->available());
    EXPECT_EQ(later->file(), direct->file());
    EXPECT_EQ(later->ascent(), direct->ascent());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(widths[i], direct->stringWidth(u"Wave"));
        EXPECT_EQ(std::vector<uint32_t>(drawn[i]->pixels(), drawn[i]->pixels() + 60 * 20),
                  std::vector<uint32_t>(expected->pixels(), expected->pixels() + 60 * 20));
    }
}

TEST(SystemFont, UnloadableFileDrawsNothing) {
    testing::internal::CaptureStderr();
    // The message must be out by the time fromFile returns, and the exact comparison allows for no
    // other output.
    auto font = SystemFont::fromFile("/nonexistent/font.ttf", 12);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message,
              "No usable system font for /nonexistent/font.ttf: text will not be drawn.\n");
    EXPECT_FALSE(font->available());
    // The font is still an object to call, not a null pointer: it measures 0 and leaves the raster
    // white.
    EXPECT_EQ(font->stringWidth(u"abc"), 0);
    EXPECT_EQ(inkBox(*drawOn(*font, 10, 10, u"abc", 0, 8)).count, 0);
}

// fontconfig reads its configuration once per process, so the empty
// configuration is tried in a fresh child.
TEST(SystemFontDeathTest, NoFontsInstalledGivesAnEmptyFont) {
    // This style runs the test binary afresh for the child. A plain fork would inherit a
    // configuration that earlier tests had already made fontconfig read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both must hold: exit code 0 and the message on stderr. The variable is set before the first
    // match in the child, and the process id in the file name keeps parallel runs apart.
    EXPECT_EXIT(
        {
            std::filesystem::path conf =
                std::filesystem::temp_directory_path() /
                ("zavrosk-empty-fonts-" + std::to_string(getpid()) + ".conf");
            std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            bool ok = true;
            for (auto font :
                 {SystemFont::match("Arial", SystemFont::Weight::Bold, 12),
                  SystemFont::matchInBackground("Arial", SystemFont::Weight::Bold, 12)}) {
                auto r = drawOn(*font, 10, 10, u"abc", 0, 8);
                // The checks are folded into one flag because the child reports back through its
                // exit code. The 100 pixels are the whole 10 x 10 raster.
                ok = ok && !font->available() && font->stringWidth(u"a") == 0 &&
                     font->file().empty() &&
                     std::all_of(r->pixels(), r->pixels() + 100,
                                 [](uint32_t p) { return p == kWhite; });
            }
            std::filesystem::remove(conf);
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "No usable system font for Arial bold 12: text will not be drawn.");
}

}  // namespace
