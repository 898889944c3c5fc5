/*
 * Checks menu layout, drawing and pointer handling by painting into off-screen images and reading
 * single pixels back. The menu's state is static, so the fixture first gives it known fonts,
 * colours and sizes. A test then sets up a screen, draws it and probes colours, state or pointer
 * results. With characters 10 pixels wide and rows 10 high on a 200 x 400 screen, each expected
 * position can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/Clock.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/raster/RasterImage.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;
using toolkit::DataStorage;
using toolkit::MenuDraw;
using toolkit::TextPages;

// Every character 10 pixels wide and the font 10 high; a string draws as a
// filled bar of the pen colour, so the pen used for each row can be read back.
class BarFont final : public toolkit::ImageFont {
  public:
    // The 1 x 1 image only fills the base class's parameter, since drawString here paints bars.
    // The ascent of 10 makes the rows 10 high.
    BarFont() : ImageFont(Image::createImage(1, 1), nullptr, nullptr, 0, -1) { mFontAscent = 10; }
    int32_t charWidth(char16_t) override { return 10; }
    // Only the horizontal anchors move the bar; y is taken as its top whatever the anchor says.
    // For "ab" at x 100 with HCENTER, w is 20 and the bar covers x 90 to 109.
    void drawString(Graphics& g, const std::u16string& s, int32_t x, int32_t y,
                    int32_t anchor) override {
        const int32_t w = stringWidth(s);
        if (anchor & Graphics::HCENTER) x -= w / 2;
        if (anchor & Graphics::RIGHT) x -= w;
        g.fillRect(x, y, w, 10);
    }
};

class MenuDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = std::make_shared<BarFont>();
        MenuDraw::sm_titleFont = MenuDraw::sm_textFont = MenuDraw::sm_highlightTextFont =
            MenuDraw::sm_dimTextFont = font;
        // Nine different values, so a pixel tells its role. The tests read entry 0 as the title, 2
        // as normal text, 4 as the fill of a text box, 5 as a locked item and 7 as the selected
        // one.
        MenuDraw::sm_colors = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555,
                               0x666666, 0x777777, 0x880000, 0x999999};
        MenuDraw::sm_screenWidth = 200;
        MenuDraw::sm_screenHeight = 400;
        MenuDraw::sm_softkeyLabelAreaHeight = 50;
        // Without these images no arrows or frames are painted; a test that needs them puts in its
        // own.
        MenuDraw::sm_scrollIcons = nullptr;
        MenuDraw::sm_textBoxBorderImages = {};
        DataStorage::sm_currentMode = DataStorage::MENU_MODE;
        // The exit question centres its text; no test starts on it.
        DataStorage::sm_currentScreen = 0;
        DataStorage::sm_setTable[DataStorage::TEXT_ALIGNMENT] = 0;
        DataStorage::sm_selectedItem = 0;
        MenuDraw::clearData();
    }
    // A new image is white, which is how the tests recognise untouched pixels. Each call also
    // replaces graphics, so a draw after it goes to the new image.
    std::shared_ptr<Image> canvas(int32_t w, int32_t h) {
        auto image = Image::createImage(w, h);
        graphics = image->getGraphics();
        graphics->setClip(0, 0, w, h);
        return image;
    }
    // The area starts at y 100, and the two -1 values leave its width and height to the defaults.
    // Item 2, where there is one, is locked.
    void list(int32_t items, int32_t selected) {
        MenuDraw::setSelectionScreen(items, nullptr, std::u16string(u"T"), MenuDraw::ALIGN_CENTER,
                                     0, 100, -1, -1);
        for (int32_t i = 0; i < items; ++i)
            MenuDraw::setItem(i, nullptr, u"ab", i == 2 ? DataStorage::LOCKED_STATE : 0);
        // Selected once the items exist. A long list has scrolled to this item by the time it is
        // drawn.
        DataStorage::sm_selectedItem = selected;
        MenuDraw::updateMenuScreen(0);
    }
    std::shared_ptr<BarFont> font;
    std::shared_ptr<Graphics> graphics;
};

TEST_F(MenuDrawTest, TextSplitsIntoRowsAndPages) {
    struct Case {
        std::u16string text;
        int32_t pageHeight, width;
        TextPages pages;
    };
    // The texts hold a backslash and a letter as two characters: \n ends a row and \p a page. A
    // page height of -1 sets no limit. "one two" is exactly 70 wide and still fits, a row may also
    // break after a full stop, and a word that is too long is cut, as "abcdefg" is after every
    // third character at width 30.
    const std::vector<Case> cases{
        {u"ab\\ncd\\pef", 100, 100, {{u"ab", u"cd"}, {u"ef"}}},
        {u"one two three", -1, 70, {{u"one two", u"three"}}},
        {u"a.b.c", -1, 20, {{u"a.", u"b.", u"c"}}},
        {u"a..b c", -1, 30, {{u"a..", u"b c"}}},
        {u"abcdefg", -1, 30, {{u"abc", u"def", u"g"}}},
        {u"a\\nb\\nc", 20, 100, {{u"a", u"b"}, {u"c"}}},
        {u"tall", 5, 100, {{u"tall"}}},  // a page keeps at least one row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuDraw::splitTextIntoPages(c.text, c.pageHeight, c.width, *font), c.pages)
            << std::string(c.text.begin(), c.text.end());
    }
}

TEST_F(MenuDrawTest, ScreenSetUpFillsTheDefaultArea) {
    list(3, 0);
    EXPECT_EQ(MenuDraw::sm_state, MenuDraw::MENU_STATE_SELECTION_SCREEN);
    EXPECT_EQ(MenuDraw::sm_titleBarHeight, 50);
    EXPECT_EQ(MenuDraw::sm_itemAreaTopY, 100);
    EXPECT_EQ(MenuDraw::sm_itemAreaWidth, 200);
    // The soft key labels keep 50 at the foot and the area starts at 100, which leaves 250.
    EXPECT_EQ(MenuDraw::sm_itemAreaHeight, 400 - 50 - 100);
    EXPECT_EQ(MenuDraw::sm_itemCount, 3);

    MenuDraw::setTextScreen(nullptr, std::u16string(u"one two"), 0, 0, 0, -1, -1);
    // A top of 0 becomes 50, just below the title bar, whereas the list's 100 was kept.
    EXPECT_EQ(MenuDraw::sm_itemAreaTopY, 50);
    // Text keeps 48 pixels free on either side, so a row has 104 of the 200.
    EXPECT_EQ(MenuDraw::sm_rowLength, 200 - 96);
    MenuDraw::setText(u"a\\pb");
    EXPECT_TRUE(MenuDraw::sm_needsPaging);
    EXPECT_FALSE(MenuDraw::isLastPage());
    // The page break made two pages, and an update with 5 turns from page 0 to page 1, the last.
    MenuDraw::updateMenuScreen(5);
    EXPECT_EQ(MenuDraw::sm_currentPage, 1);
    EXPECT_TRUE(MenuDraw::isLastPage());
    EXPECT_EQ(MenuDraw::getScreenTitle(), u"one two");
}

// A result of 0 or more is an item. As the probes show, -1 means nothing was hit, -2 a scroll
// down, -3 a scroll up and -4 a point outside a text box.
TEST_F(MenuDrawTest, PointerHitsOnListsAndTextBoxes) {
    auto image = canvas(200, 400);
    struct Hit {
        int32_t x, y, result;
    };
    list(3, 0);
    MenuDraw::doDraw(*graphics);
    EXPECT_FALSE(DataStorage::sm_menuUpdated);
    EXPECT_FALSE(MenuDraw::sm_needsPaging);
    // The row is (y - 100) / 10, so 115 gives 1 and 129 gives 2. At 135 and 345 the point is
    // inside the area but below the last row.
    for (const Hit& h : {Hit{100, 100, 0}, Hit{100, 115, 1}, Hit{100, 129, 2}, Hit{100, 135, -1},
                         Hit{100, 95, -1}, Hit{250, 105, -1}, Hit{100, 345, -1}}) {
        EXPECT_EQ(MenuDraw::getPointerEvent(h.x, h.y), h.result) << h.x << "," << h.y;
    }

    // 30 rows of 10 do not fit 250: the list loses 78 at each end (178..272).
    list(30, 0);
    MenuDraw::doDraw(*graphics);
    EXPECT_TRUE(MenuDraw::sm_needsPaging);
    EXPECT_FALSE(MenuDraw::sm_possibleToScrollUpInSelectionMenu);
    EXPECT_TRUE(MenuDraw::sm_possibleToScrollDownInSelectionMenu);
    // Rows now start at 178, so 265 gives (265 - 178) / 10 = 8. The strip above answers -1,
    // because the list is at its start and cannot scroll up.
    for (const Hit& h :
         {Hit{100, 150, -1}, Hit{100, 178, 0}, Hit{100, 300, -2}, Hit{100, 265, 8}}) {
        EXPECT_EQ(MenuDraw::getPointerEvent(h.x, h.y), h.result) << h.x << "," << h.y;
    }
    DataStorage::sm_selectedItem = 20;
    MenuDraw::updateMenuScreen(0);
    MenuDraw::doDraw(*graphics);
    // The offset is in pixels, not items. Nine whole rows fit between 178 and 272, so rows 12 to
    // 20 show and 12 x 10 = 120. A hit adds it back: (189 - 178 + 120) / 10 = 13. At 271 the point
    // is on row 21, which is cut off at the edge, and gives -1.
    EXPECT_EQ(MenuDraw::sm_firstItemInSelectionMenu, 120);
    EXPECT_TRUE(MenuDraw::sm_possibleToScrollUpInSelectionMenu);
    for (const Hit& h : {Hit{100, 150, -3}, Hit{100, 189, 13}, Hit{100, 265, 20}, Hit{100, 271, -1},
                         Hit{100, 300, -2}}) {
        EXPECT_EQ(MenuDraw::getPointerEvent(h.x, h.y), h.result) << h.x << "," << h.y;
    }

    // The box covers 20 to 119 both ways. Near its foot a point scrolls down, even without any
    // text set.
    MenuDraw::setTextBox(20, 20, 100, 100, 255, 0, nullptr);
    for (const Hit& h : {Hit{5, 5, -4}, Hit{50, 110, -2}, Hit{50, 30, -1}, Hit{130, 50, -4}}) {
        EXPECT_EQ(MenuDraw::getPointerEvent(h.x, h.y), h.result) << h.x << "," << h.y;
    }
}

TEST_F(MenuDrawTest, ItemsDrawInTheirStateColours) {
    auto image = canvas(200, 400);
    list(3, 1);
    MenuDraw::doDraw(*graphics);
    // Centred labels "ab" are 20 wide around x 100; rows at y 100, 110, 120.
    const auto& px = *image->buffImage;
    EXPECT_EQ(px.pixel(100, 105), 0xFF333333u);  // normal
    EXPECT_EQ(px.pixel(100, 115), 0xFF880000u);  // selected
    EXPECT_EQ(px.pixel(100, 125), 0xFF666666u);  // locked
    // One pixel left of the label and, below, one pixel right of it: the selected row colours its
    // text, not the whole width.
    EXPECT_EQ(px.pixel(89, 115), 0xFFFFFFFFu);
    EXPECT_EQ(px.pixel(110, 115), 0xFFFFFFFFu);
    EXPECT_EQ(px.pixel(100, 25), 0xFF111111u);  // title, centred in the bar
}

TEST_F(MenuDrawTest, TextBoxFrameSitsOutsideTheBox) {
    std::array<uint32_t, 8> colour{};
    // The images run clockwise from the upper left corner: corners have even numbers and sides odd
    // ones. A colour of its own for each shows which image landed where.
    for (size_t i = 0; i < 8; ++i) {
        colour[i] = 0xFF000000u | (0x10u * uint32_t(i + 1));
        MenuDraw::sm_textBoxBorderImages[i] = Image::createImage(4, 4, int32_t(colour[i]));
    }
    struct Probe {
        int32_t x, y;
        uint32_t argb;
    };
    // The box covers x 20 to 119 and y 20 to 79, with the 4-pixel frame around it from 16 to 123
    // and from 16 to 83. Sides are tiled, so x 116 and y 77 probe the last tile of the top and the
    // right side. The probe at 50,50 sees the fill, and the one at 15,15 lies just outside the
    // frame.
    const std::vector<Probe> framed{
        {19, 19, colour[0]},  {16, 16, colour[0]},  {120, 19, colour[2]},  {19, 80, colour[6]},
        {120, 80, colour[4]}, {60, 18, colour[1]},  {116, 17, colour[1]},  {60, 81, colour[5]},
        {18, 50, colour[7]},  {121, 77, colour[3]}, {50, 50, 0xFF555555u}, {15, 15, 0xFFFFFFFFu},
    };
    {
        auto image = canvas(200, 200);
        MenuDraw::setTextBox(20, 20, 100, 60, 255, 0, nullptr);
        MenuDraw::doDraw(*graphics);
        for (const Probe& p : framed)
            EXPECT_EQ(image->buffImage->pixel(p.x, p.y), p.argb) << p.x << "," << p.y;
    }
    {
        auto image = canvas(200, 200);
        const int32_t colours[3] = {0x010101, 0x020202, 0x030303};
        // With 0 in place of 255 and three colours given, neither fill nor frame appears: every
        // probe stays white.
        MenuDraw::setTextBox(20, 20, 100, 60, 0, 0, colours);
        MenuDraw::doDraw(*graphics);
        for (const Probe& p : framed)
            EXPECT_EQ(image->buffImage->pixel(p.x, p.y), 0xFFFFFFFFu) << p.x << "," << p.y;
    }
}

}  // namespace

namespace {

// Paints a fresh canvas of the title bar with the title started t ms ago.
std::shared_ptr<Image> titleAt(int64_t t) {
    auto image = Image::createImage(200, 400);
    auto g = image->getGraphics();
    g->setClip(0, 0, 200, 400);
    // Set right before the draw, which measures the title's age from it. Time passing in between
    // only adds to t, so the probes must not sit on the edge of a change.
    MenuDraw::sm_firstDrawnTime = base::currentTimeMillis() - t;
    MenuDraw::doDraw(*g);
    return image;
}

TEST_F(MenuDrawTest, TwoRowTitleTakesTurnsInTheBar) {
    // Rows "aaaaaaaaaaaaaaaa" (x 20..179) and "b" (x 95..104), centred.
    MenuDraw::setTextScreen(nullptr, std::u16string(u"aaaaaaaaaaaaaaaa b"), MenuDraw::ALIGN_CENTER,
                            0, 0, -1, -1);
    ASSERT_EQ(MenuDraw::sm_screenTitle.size(), 2u);
    const uint32_t title = 0xFF111111u, white = 0xFFFFFFFFu;
    struct Frame {
        int64_t t;
        int32_t x, y;
        uint32_t argb;
    };
    // At x 30 only the long row can show, while x 100 lies in both. At 500 the long row is
    // centred; at 1250 it has moved up to y 2 and "b" is coming in from below; at 2000 "b" is
    // centred; at 3250 the long row comes in from below. At 4000 the picture is that of 500 again.
    for (const Frame& f :
         {Frame{500, 30, 25, title}, Frame{500, 100, 45, white}, Frame{1250, 30, 2, title},
          Frame{1250, 30, 25, white}, Frame{1250, 100, 47, title}, Frame{2000, 30, 25, white},
          Frame{2000, 100, 25, title}, Frame{3250, 30, 47, title}, Frame{3250, 100, 25, white},
          Frame{3500 + 500, 30, 25, title}}) {
        EXPECT_EQ(titleAt(f.t)->buffImage->pixel(f.x, f.y), f.argb)
            << f.t << " " << f.x << "," << f.y;
        EXPECT_TRUE(DataStorage::sm_menuUpdated);  // animating titles redraw every frame
    }
}

TEST_F(MenuDrawTest, ScrollArrowsShowTheirStripFrames) {
    // Strip of three 54 x 54 frames: up, down, end.
    std::vector<int32_t> rgb(162 * 54);
    // Each frame gets its own colour, 0xA0, 0xA1 or 0xA2 in the blue byte, so one pixel tells
    // which frame was drawn.
    for (int32_t y = 0; y < 54; ++y)
        for (int32_t x = 0; x < 162; ++x)
            rgb[size_t(y * 162 + x)] = int32_t(0xFF0000A0u + uint32_t(x / 54));
    MenuDraw::sm_scrollIcons = Image::createRGBImage(rgb, 162, 54, false);
    auto image = canvas(200, 400);
    // Item 20 of 30 leaves rows hidden at both ends, so both arrows are drawn.
    list(30, 20);
    MenuDraw::doDraw(*graphics);
    // Area centre 100: arrows at x 73; up at y 124, down at 100 + 250 - 78 = 272.
    EXPECT_EQ(image->buffImage->pixel(73, 124), 0xFF0000A0u);
    // The far corner of the up arrow: 73 + 53 = 126 and 124 + 53 = 177. It ends right above the
    // first visible row at 178.
    EXPECT_EQ(image->buffImage->pixel(126, 177), 0xFF0000A0u);
    EXPECT_EQ(image->buffImage->pixel(127, 150), 0xFFFFFFFFu);
    EXPECT_EQ(image->buffImage->pixel(73, 272), 0xFF0000A1u);
    EXPECT_EQ(image->buffImage->pixel(126, 325), 0xFF0000A1u);

    // A one-page text box ends with the end frame at its bottom - 55.
    image = canvas(200, 400);
    // The box's centre is 20 + 160 / 2 = 100, so the frame starts at x 73 again. Its foot is at
    // 220, and 220 - 55 = 165.
    MenuDraw::setTextBox(20, 20, 160, 200, 255, 0, nullptr);
    MenuDraw::setText(u"x");
    MenuDraw::doDraw(*graphics);
    EXPECT_EQ(image->buffImage->pixel(73, 165), 0xFF0000A2u);
}

TEST_F(MenuDrawTest, InitializeLoadsTheShippedArt) {
    // The resources come first, since the menu's art is loaded from them. The fixture has emptied
    // the icon and border fields, so images found there come from this initialize.
    toolkit::Resource::initialize();
    MenuDraw::initialize(MenuDraw::sm_colors);
    ASSERT_TRUE(MenuDraw::sm_scrollIcons);
    EXPECT_EQ(MenuDraw::sm_scrollIcons->getWidth(), 3 * MenuDraw::ICON_SIZE);
    EXPECT_EQ(MenuDraw::sm_scrollIcons->getHeight(), MenuDraw::ICON_SIZE);
    for (const auto& border : MenuDraw::sm_textBoxBorderImages) {
        ASSERT_TRUE(border);
        EXPECT_GT(border->getWidth(), 0);
    }
    for (const auto& f : {MenuDraw::sm_titleFont, MenuDraw::sm_textFont, MenuDraw::sm_dimTextFont,
                          MenuDraw::sm_highlightTextFont}) {
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->mFontImage);
        EXPECT_GT(f->getHeight(), 0);
        EXPECT_GT(f->stringWidth(u"Play"), 0);
    }
    EXPECT_EQ(MenuDraw::sm_softkeyLabelAreaHeight, 50);
}

}  // namespace

namespace {

TEST_F(MenuDrawTest, InlineImagesTakeTheirHeightOnThePage) {
    toolkit::Resource::initialize();
    // Emptied so that numbering starts at 0: the number after img= is a resource in the input but
    // a position in this list in the output.
    MenuDraw::sm_inTextImages.clear();
    // Resource 0 (the scroll strip) is 54 high; rows of text are 10.
    const TextPages pages = MenuDraw::splitTextIntoPages(u"a\\nimg=0\\nb", 60, 100, *font);
    // 10 + 54 = 64 does not fit 60, so the image gets a page of its own, and for the same reason
    // "b" moves on to a third.
    EXPECT_EQ(pages, (TextPages{{u"a"}, {u"img=0"}, {u"b"}}));
    ASSERT_EQ(MenuDraw::sm_inTextImages.size(), 1u);
    EXPECT_EQ(MenuDraw::sm_inTextImages[0]->getHeight(), 54);
    // At 70 the first two fit in 64, and "b" would make 74. The image is added to the list a
    // second time, which is why it now reads img=1.
    EXPECT_EQ(MenuDraw::splitTextIntoPages(u"a\\nimg=0\\nb", 70, 100, *font),
              (TextPages{{u"a", u"img=1"}, {u"b"}}));
}

TEST_F(MenuDrawTest, TextPageRowsStartBelowTheAreaTop) {
    auto image = canvas(200, 400);
    MenuDraw::setTextScreen(nullptr, std::u16string(u"T"), MenuDraw::ALIGN_LEFT, 0, 0, -1, -1);
    MenuDraw::setText(u"ab\\ncd");
    MenuDraw::doDraw(*graphics);
    // Area top 50 (below the bar), rows at x 48 from y 50 + 78.
    const auto& px = *image->buffImage;
    // The first pixel of "ab" and, below, the last one of "cd": x 48 to 67, with the second row
    // from y 138 to 147. The white probes after them lie one pixel outside the text.
    EXPECT_EQ(px.pixel(48, 128), 0xFF333333u);
    EXPECT_EQ(px.pixel(67, 147), 0xFF333333u);
    EXPECT_EQ(px.pixel(47, 128), 0xFFFFFFFFu);
    EXPECT_EQ(px.pixel(48, 127), 0xFFFFFFFFu);
    EXPECT_EQ(px.pixel(68, 140), 0xFFFFFFFFu);
    EXPECT_EQ(px.pixel(25, 20), 0xFF111111u);  // left-aligned title at 25
    // A title of one row does not move, so no further redraw is asked for.
    EXPECT_FALSE(DataStorage::sm_menuUpdated);
}

}  // namespace

namespace {

// Each kind of screen sets the clip for its parts and gives the caller's
// back, including a clip the caller had cut further with clipRect.
TEST_F(MenuDrawTest, EveryScreenGivesTheCallersClipBack) {
    std::vector<int32_t> rgb(162 * 54, int32_t(0xFF0000A0u));
    MenuDraw::sm_scrollIcons = Image::createRGBImage(rgb, 162, 54, false);
    for (size_t i = 0; i < 8; ++i)
        MenuDraw::sm_textBoxBorderImages[i] = Image::createImage(4, 4, 0x123456);
    const std::vector<std::pair<const char*, std::function<void()>>> screens = {
        {"list", [&] { list(30, 20); }},
        {"text with a two-row title",
         [] {
             MenuDraw::setTextScreen(nullptr, std::u16string(u"aaaaaaaaaaaaaaaa b"),
                                     MenuDraw::ALIGN_CENTER, 0, 0, -1, -1);
         }},
        {"text box",
         [] {
             MenuDraw::setTextBox(20, 20, 160, 200, 255, 0, nullptr);
             MenuDraw::setText(u"x");
         }},
    };
    for (const auto& [name, setUp] : screens) {
        SCOPED_TRACE(name);
        canvas(200, 400);
        setUp();
        // The list scrolls both ways, the title has two rows and the box shows its frame and end
        // arrow, so each screen draws parts that need a clip of their own.
        graphics->setClip(5, 7, 150, 300);
        graphics->clipRect(0, 0, 140, 400);
        DataStorage::sm_menuUpdated = true;
        MenuDraw::doDraw(*graphics);
        EXPECT_EQ(graphics->getClipX(), 5);
        EXPECT_EQ(graphics->getClipY(), 7);
        EXPECT_EQ(graphics->getClipWidth(), 150);
        EXPECT_EQ(graphics->getClipHeight(), 300);
        // The getters report the rectangle given to setClip, while sg holds the region really in
        // force. The clipRect cut the right edge from 155 to 140, so the width is 140 - 5 = 135.
        // Both must survive the draw, so putting back the getters' values alone would not be
        // enough.
        const auto& sg = *graphics->sg;
        EXPECT_EQ(
            std::vector<int32_t>({sg.clipLeft(), sg.clipTop(), sg.clipWidth(), sg.clipHeight()}),
            std::vector<int32_t>({5, 7, 135, 300}));
    }
}

}  // namespace
