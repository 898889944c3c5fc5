/*
 * Steps the splash, warning and title sequence through time with a simulated clock, and checks its
 * pictures, timings, callbacks and key handling. A shared fixture owns the canvas, the sequence
 * and the clock. Each test moves the clock forward and then reads the sequence's public fields or
 * compares the canvas with a stored picture. The tests of the scrolling menu background use the
 * same canvas but keep their own clock, and one of them compares the background pixel by pixel
 * with a simple reference drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "game/draw/MenuBackground.h"
#include "game/draw/TitleScreens.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"
#include "tests/support/GoldenImage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuFile.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using game::MenuBackground;
using game::TitleScreens;

// Members are built in declaration order and before the constructor body runs. The canvas
// therefore precedes the graphics that draws on it, and the resources are loaded in the body, when
// titles already exists.
struct Screens : testing::Test {
    Screens() {
        toolkit::Resource::initialize();
        toolkit::MenuDraw::sm_screenWidth = 800;
        toolkit::MenuDraw::sm_screenHeight = 600;
        toolkit::MenuDraw::initialize(toolkit::MenuFile::readHeader().colors);
        titles.loadSplashAndTitle();
    }
    // The body runs before the members are destroyed, so titles still exists while the resources
    // are freed.
    ~Screens() override { toolkit::Resource::freeResources(); }

    // Runs the sequence in 33 ms steps up to time t (no key).
    void runTo(int32_t t) {
        // The clock stops at the first step beyond t. A following runTo(now) therefore makes
        // exactly one update, and a t below now makes none and leaves running as it was.
        for (; now <= t; now += 33) running = titles.updateSplashAndTitle(33, now);
    }

    std::shared_ptr<platform::RasterImage> canvas =
        std::make_shared<platform::RasterImage>(800, 600);
    lcdui::Graphics graphics{std::make_shared<platform::RasterGraphics>(canvas)};
    std::vector<bool> cursor;
    int32_t titleMusic = 0;
    // The callbacks write to cursor and titleMusic, so both are declared above and outlive titles.
    TitleScreens titles{
        800, 600, {[this](bool shown) { cursor.push_back(shown); }, [this] { ++titleMusic; }}};
    int32_t now = 0;
    bool running = true;
};

TEST_F(Screens, SplashWarningAndTitleLookRight) {
    runTo(3000);
    ASSERT_EQ(titles.m_currentStartupScreen, TitleScreens::KELVO_SPLASH_SCREEN);
    titles.drawSplashAndTitle(graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*canvas, "draw-splash"));
    // The warning begins with the update at 6006 ms, so the last update here, at 9999 ms, lies
    // about halfway through its 8 s first page, clear of both fades.
    runTo(6000 + 4000);
    ASSERT_EQ(titles.m_currentStartupScreen, TitleScreens::WARNING_SCREEN);
    titles.drawSplashAndTitle(graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*canvas, "draw-warning"));
    titles.keyPressed();
    // The number of pages depends on the text, so the loop presses a key and makes one update
    // until the title comes up.
    while (titles.m_currentStartupScreen == TitleScreens::WARNING_SCREEN) {
        titles.keyPressed();
        runTo(now);
    }
    ASSERT_EQ(titles.m_currentStartupScreen, TitleScreens::TITLE_SCREEN);
    // The title's start depends on how many updates the loop took, so it is read back and not
    // computed.
    const int32_t start = titles.m_startOfStartupScreenTimer;
    runTo(start + 1000);  // halfway through the fade-in
    titles.drawSplashAndTitle(graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*canvas, "draw-title-fading-in"));
    // At 4 s the fade-in is over and the fade-out, in the last 2 of 9 seconds, has not begun.
    runTo(start + 4000);
    titles.drawSplashAndTitle(graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*canvas, "draw-title"));
}

// 6 s splash, 8 s first warning page, 9 s each further page and the title,
// with no key; the cursor hides at the start and shows at the end; the
// title music starts with the title.
TEST_F(Screens, SequenceKeepsItsTimings) {
    runTo(0);
    EXPECT_EQ(cursor, std::vector<bool>{false});
    runTo(6000);
    EXPECT_EQ(titles.m_currentStartupScreen, TitleScreens::KELVO_SPLASH_SCREEN);
    // The previous call made its last update at 5973 ms. This one makes a single update, at 6006
    // ms, the first beyond the 6000 ms end.
    runTo(6033);
    ASSERT_EQ(titles.m_currentStartupScreen, TitleScreens::WARNING_SCREEN);
    const int32_t pages = int32_t(titles.m_warningText.size());
    ASSERT_GE(pages, 1);
    int32_t end = titles.m_endOfStartupScreenTimer;
    EXPECT_EQ(end - titles.m_startOfStartupScreenTimer, 8000);
    for (int32_t page = 1; page < pages; ++page) {
        // Updates are 33 ms apart, so exactly one falls after end and no later than end + 33,
        // which turns one page and not two.
        runTo(end + 33);
        EXPECT_EQ(titles.m_warningPage, page);
        EXPECT_EQ(titles.m_endOfStartupScreenTimer - titles.m_startOfStartupScreenTimer, 9000);
        end = titles.m_endOfStartupScreenTimer;
    }
    EXPECT_EQ(titleMusic, 0);
    runTo(end + 33);
    ASSERT_EQ(titles.m_currentStartupScreen, TitleScreens::TITLE_SCREEN);
    EXPECT_EQ(titleMusic, 1);
    end = titles.m_endOfStartupScreenTimer;
    EXPECT_EQ(end - titles.m_startOfStartupScreenTimer, 9000);
    // An update at or before the end keeps the sequence running; only the next one stops it.
    runTo(end);
    EXPECT_TRUE(running);
    runTo(end + 33);
    EXPECT_FALSE(running);
    EXPECT_EQ(titles.m_currentStartupScreen, TitleScreens::NO_STARTUP_SCREEN);
    EXPECT_EQ(cursor, (std::vector<bool>{false, true}));
}

TEST_F(Screens, KeyIsIgnoredOnTheSplashAndTurnsAWarningPage) {
    runTo(100);
    titles.keyPressed();
    runTo(3000);
    EXPECT_EQ(titles.m_currentStartupScreen, TitleScreens::KELVO_SPLASH_SCREEN);
    runTo(6100);
    ASSERT_EQ(titles.m_currentStartupScreen, TitleScreens::WARNING_SCREEN);
    // The key pressed on the splash must not carry over, or it would turn the first warning page
    // at once.
    EXPECT_FALSE(titles.m_keyPressedDuringStartupScreen);
    const int32_t page = titles.m_warningPage;
    titles.keyPressed();
    runTo(now);
    // With a single page of text the key leads straight to the title, so both results count.
    EXPECT_TRUE(titles.m_warningPage == page + 1 ||
                titles.m_currentStartupScreen == TitleScreens::TITLE_SCREEN);
}

// The alpha falls from 255 to 0 in the fade-in and rises again in the fade-out. The division drops
// the fraction: 1000 ms from an end gives 255 * 1000 / 2000 = 127, and 1 ms inside the fade gives
// 0.
TEST_F(Screens, FadeRunsOverTheFirstAndLastTwoSeconds) {
    titles.m_startOfStartupScreenTimer = 10000;
    titles.m_endOfStartupScreenTimer = 19000;
    const struct {
        int32_t t, alpha;
    } cases[] = {{10000, 255}, {11000, 127}, {11999, 0},   {12000, 0},  {15000, 0},
                 {17000, 0},   {17001, 0},   {18000, 127}, {19000, 255}};
    for (const auto& c : cases) EXPECT_EQ(titles.fadeAlpha(c.t), c.alpha) << c.t;
}

TEST_F(Screens, WithoutTitlePictureTheMenusFollowTheWarning) {
    titles.freeSplashAndTitle();
    titles.m_currentStartupScreen = TitleScreens::TITLE_SCREEN;
    // The end lies far beyond time 50, so the missing picture and not the timer must end the
    // sequence.
    titles.m_endOfStartupScreenTimer = 100000;
    EXPECT_FALSE(titles.updateSplashAndTitle(33, 50));
    EXPECT_EQ(cursor, std::vector<bool>{true});
}

// The background drawn the plain way: the colour over the whole screen, then
// every layer's tiles blended on top.
platform::RasterImage plainMenuBackground(int32_t index, int32_t index2) {
    auto canvas = std::make_shared<platform::RasterImage>(800, 600);
    platform::RasterGraphics g(canvas);
    g.setColor(0xFF000000u | MenuBackground::BACKGROUND_COLOUR);
    g.fillRect(0, 0, 800, 600);
    const auto far = toolkit::Resource::getImage(toolkit::ResourceIDs::RID_GFX_MENU_BG1)->image;
    const auto middle = toolkit::Resource::getImage(toolkit::ResourceIDs::RID_GFX_MENU_BG2)->image;
    const auto near = toolkit::Resource::getImage(toolkit::ResourceIDs::RID_GFX_MENU_BG3)->image;
    // The layers are stacked from the bottom edge upwards: near, then middle, then far.
    const int32_t nearTop = 600 - near->height(), middleTop = nearTop - middle->height();
    auto tile = [&](const platform::RasterImage& layer, int32_t startX, int32_t top) {
        // The start must be 0 or less, or a gap would stay at the left edge. Both indexes must
        // therefore not be negative.
        for (int32_t x = startX; x < 800; x += layer.width()) g.drawImage(layer, x, top);
    };
    tile(*far, 0, middleTop - far->height());
    tile(*middle, -(index / MenuBackground::MIDDLE_MS_PER_PIXEL), middleTop);
    tile(*near, -(index2 / MenuBackground::NEAR_MS_PER_PIXEL), nearTop);
    return *canvas;
}

TEST_F(Screens, MenuBackgroundLooksAsDrawnThePlainWayAtEveryPhase) {
    // The middle layer's translucent top rows on the colour, the layers'
    // seams at the screen's edges and a phase that wraps.
    MenuBackground background(800, 600);
    int32_t t = 0;
    for (int32_t step : {0, 1, 16, 63, 64, 1000, 6399, 25599, 25600, 40000}) {
        background.updateMenuBackGround(step, t += step, false);
        // Whatever the screen held before shows nowhere.
        std::fill(canvas->pixels(), canvas->pixels() + 800 * 600, 0xFF123456u);
        canvas->setOpaque(true);
        background.drawMenuBackGround(graphics);
        // The reference takes the phases from the background itself, so this test checks the
        // drawing and not how the phases advance.
        const platform::RasterImage plain =
            plainMenuBackground(background.m_menuBgIndex, background.m_menuBgIndex2);
        int32_t differing = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) differing += canvas->pixel(x, y) != plain.pixel(x, y);
        EXPECT_EQ(differing, 0) << "at " << background.m_menuBackgroundTime << " ms";
    }
}

TEST_F(Screens, MenuBackgroundScrollsItsLayersAndKeepsItsPhaseOnTheGameScreen) {
    MenuBackground background(800, 600);
    // These are 125 steps of 40 ms. The last time passed in is 4960, so the 5000 expected below is
    // the sum of the steps and not the clock.
    for (int32_t t = 0; t < 5000; t += 40) background.updateMenuBackGround(40, t, false);
    EXPECT_EQ(background.m_menuBackgroundTime, 5000);
    const int32_t index = background.m_menuBgIndex, index2 = background.m_menuBgIndex2;
    EXPECT_EQ(index, 5000);
    background.drawMenuBackGround(graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*canvas, "draw-menu-background"));
    // With the last argument true the layers must stand still, although 1000 ms pass.
    background.updateMenuBackGround(1000, 6000, true);
    EXPECT_EQ(background.m_menuBgIndex, index);
    EXPECT_EQ(background.m_menuBgIndex2, index2);
}

}  // namespace
