#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/font/SystemFont.h"

namespace {

using platform::RasterImage;
using platform::SystemFont;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kInk = 0xFF102030;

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

TEST(SystemFont, ArialBoldResolvesToLiberationSansBold) {
    auto font = SystemFont::match("Arial", SystemFont::Weight::Bold, 12);
    ASSERT_TRUE(font->available());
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
    RasterImage r(40, 24, kWhite);
    font->drawString(r, 0, 0, 40, 24, u"HH", 3, 15, kInk);
    Box box = inkBox(r);
    ASSERT_GT(box.count, 0);
    // Capitals sit on the baseline: the last ink row is the one above y = 15.
    EXPECT_EQ(box.bottom, 14);
    EXPECT_GE(box.top, 15 - font->ascent());
    EXPECT_GE(box.left, 3);
    EXPECT_LT(box.right, 3 + font->stringWidth(u"HH"));
}

TEST(SystemFont, ClipAndRasterEdgesBoundTheDrawing) {
    auto font = SystemFont::match("Arial", SystemFont::Weight::Bold, 12);
    ASSERT_TRUE(font->available());
    RasterImage full(40, 24, kWhite);
    font->drawString(full, 0, 0, 40, 24, u"WW", 2, 14, kInk);

    RasterImage clipped(40, 24, kWhite);
    font->drawString(clipped, 5, 4, 7, 6, u"WW", 2, 14, kInk);
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            bool inside = x >= 5 && x < 12 && y >= 4 && y < 10;
            EXPECT_EQ(clipped.pixel(x, y), inside ? full.pixel(x, y) : kWhite) << x << "," << y;
        }
    }
    // Text hanging over every edge, clips larger than the raster, far origins.
    RasterImage small(6, 5, kWhite);
    font->drawString(small, -100, -100, 1000, 1000, u"WWW", -4, 3, kInk);
    font->drawString(small, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, u"W", INT32_MAX - 2, 8, kInk);
    font->drawString(small, 0, 0, 6, 5, u"W", INT32_MIN, INT32_MIN, kInk);
    font->drawString(small, 0, 0, -3, 5, u"W", 0, 4, kInk);
    EXPECT_GT(inkBox(small).count, 0);
}

TEST(SystemFont, UnloadableFileDrawsNothing) {
    testing::internal::CaptureStderr();
    auto font = SystemFont::fromFile("/nonexistent/font.ttf", 12);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "No usable system font for /nonexistent/font.ttf: text will not be drawn.\n");
    EXPECT_FALSE(font->available());
    EXPECT_EQ(font->stringWidth(u"abc"), 0);
    RasterImage r(10, 10, kWhite);
    font->drawString(r, 0, 0, 10, 10, u"abc", 0, 8, kInk);
    EXPECT_EQ(inkBox(r).count, 0);
}

// fontconfig reads its configuration once per process, so the empty
// configuration is tried in a fresh child.
TEST(SystemFontDeathTest, NoFontsInstalledGivesAnEmptyFont) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::filesystem::path conf = std::filesystem::temp_directory_path() /
                                         ("zavrosk-empty-fonts-" + std::to_string(getpid()) + ".conf");
            std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            auto font = SystemFont::match("Arial", SystemFont::Weight::Bold, 12);
            RasterImage r(10, 10, kWhite);
            font->drawString(r, 0, 0, 10, 10, u"abc", 0, 8, kInk);
            std::filesystem::remove(conf);
            bool ok = !font->available() && font->stringWidth(u"a") == 0 &&
                      std::all_of(r.pixels(), r.pixels() + 100, [](uint32_t p) { return p == kWhite; });
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "No usable system font for Arial bold 12: text will not be drawn.");
}

}  // namespace
