// The shipped fonts and texts as the menu code lays them out: briefings fit
// their box, titles stay in their bar, the selected item reads best.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "emulator/profile/lcdui/Image.h"
#include "toolkit/DataStorage.h"
#include "toolkit/ImageFont.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuFile.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace {

using toolkit::DataStorage;
using toolkit::MenuDraw;
using toolkit::Resource;
using toolkit::ResourceIDs;
using toolkit::TextIDs;

class ShippedTextLayout : public testing::Test {
  protected:
    void SetUp() override {
        Resource::initialize();
        MenuDraw::sm_screenWidth = 800;
        MenuDraw::sm_screenHeight = 600;
        MenuDraw::initialize(toolkit::MenuFile::readHeader().colors);
        DataStorage::sm_currentMode = DataStorage::GAME_MODE;
        MenuDraw::clearData();
    }
    void TearDown() override { MenuDraw::clearData(); }
};

// What the game opens before a shot: the level's name, two line breaks and
// its instruction, in the centred box (45, 90) of 710 x 420.
TEST_F(ShippedTextLayout, EveryBriefingFitsOnePageOfTheInstructionBox) {
    struct Briefing {
        int32_t title, body;
    };
    std::vector<Briefing> briefings;
    for (int32_t level = 0; level < 12; ++level) {
        briefings.push_back(
            {TextIDs::TID_LEVEL_1_NAME + level, TextIDs::TID_LEVEL_1_INSTRUCTION + level});
    }
    briefings.push_back(
        {TextIDs::TID_LEVEL_HIGHSCORE_NAME, TextIDs::TID_LEVEL_HIGHSCORE_INSTRUCTIONS_SINGLE});
    briefings.push_back(
        {TextIDs::TID_LEVEL_HIGHSCORE_NAME, TextIDs::TID_LEVEL_HIGHSCORE_INSTRUCTIONS});
    for (const Briefing& b : briefings) {
        const auto title = Resource::getText(b.title);
        const auto body = Resource::getText(b.body);
        ASSERT_TRUE(title && body) << b.body;
        MenuDraw::setTextBox(45, 90, 710, 420, 255, MenuDraw::ALIGN_CENTER, nullptr);
        MenuDraw::setText(*title + u"\\n\\n" + *body);
        EXPECT_EQ(MenuDraw::sm_text.size(), 1u) << "text " << b.body;
        EXPECT_TRUE(MenuDraw::isLastPage()) << "text " << b.body;
    }
}

// The title bar is at least 50 high; the large font's line is centred in it,
// so every glyph must lie between the bar's top and bottom.
TEST_F(ShippedTextLayout, LargeFontGlyphsStayInsideTheTitleBar) {
    toolkit::ImageFont& font = *MenuDraw::sm_titleFont;
    ASSERT_TRUE(font.mFontImage);
    const int32_t bar = 50;
    const int32_t baseline = (bar - font.getHeight()) / 2 + font.getBaselinePosition();
    for (size_t i = 0; i < font.mCharacterAscents.size(); ++i) {
        const int32_t top = baseline - font.mCharacterAscents[i];
        EXPECT_GE(top, 0) << "glyph " << i;
        EXPECT_LE(top + font.mCharacterHeights[i], bar) << "glyph " << i;
    }
}

double luminance(uint32_t argb) {
    auto channel = [](uint32_t v) {
        const double c = double(v & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Mean contrast against the backdrop of a strip's letter fill: the brighter
// half of its opaque pixels (the darker half is the rim).
double fillContrast(int32_t strip, uint32_t backdrop) {
    const auto image = Resource::getImage(strip);
    std::vector<double> opaque;
    const platform::RasterImage& px = *image->image;
    for (int32_t y = 0; y < px.height(); ++y) {
        for (int32_t x = 0; x < px.width(); ++x) {
            if (px.pixel(x, y) >> 24 == 0xFF) opaque.push_back(luminance(px.pixel(x, y)));
        }
    }
    std::sort(opaque.begin(), opaque.end());
    double sum = 0;
    for (size_t i = opaque.size() / 2; i < opaque.size(); ++i)
        sum += contrast(opaque[i], luminance(backdrop));
    return sum / double(opaque.size() - opaque.size() / 2);
}

TEST_F(ShippedTextLayout, SelectedItemIsTheEasiestLineToReadOverTheBackdrop) {
    const auto colours = toolkit::MenuFile::readHeader().colors;
    for (int32_t backdrop : {colours[MenuDraw::GRADIENT_TOP_COLOR_INDEX],
                             colours[MenuDraw::GRADIENT_BOTTOM_COLOR_INDEX]}) {
        const double normal = fillContrast(ResourceIDs::RID_GFX_FONT_SMALL, uint32_t(backdrop));
        const double locked = fillContrast(ResourceIDs::RID_GFX_FONT_SMALL_DIM, uint32_t(backdrop));
        const double selected =
            fillContrast(ResourceIDs::RID_GFX_FONT_SMALL_HIGHLIGHT, uint32_t(backdrop));
        EXPECT_GT(selected, normal) << std::hex << backdrop;
        EXPECT_GT(selected, locked) << std::hex << backdrop;
        EXPECT_GE(selected, 4.5) << std::hex << backdrop;
    }
}

}  // namespace
