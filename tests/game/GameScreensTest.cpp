// The game's own screens as a player sees them: each is painted for ten
// passes in a row with no input, and every frame must still show what the
// first one showed. These screens repaint their background every frame, so a
// screen whose text is drawn only on the frame after a change vanishes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "game/Zavrosk.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"
#include "tests/support/StoreDirectory.h"
#include "toolkit/DataStorage.h"
#include "toolkit/FrameClock.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"

namespace {

using game::FlightModel;
using game::Zavrosk;
using toolkit::DataStorage;
using toolkit::MenuDraw;
using Frame = std::vector<uint32_t>;

constexpr int32_t PASS_MS = 33;

class StepClock final : public toolkit::FrameClock {
  public:
    int64_t nowMillis() override { return now; }
    void sleepMillis(int32_t) override {}
    int64_t now = 1000000;
};

class GameScreensTest : public testing::Test {
  protected:
    void SetUp() override {
        Zavrosk::sm_frameClock = clock;
        for (auto& v : DataStorage::sm_setTable) v = 0;
        DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_OFF);
        DataStorage::sm_currentMode = DataStorage::GAME_MODE;
        game = std::make_unique<Zavrosk>();
        enter(DataStorage::GAME_SCR, DataStorage::CAREER_ENTRY);
    }
    void TearDown() override {
        game.reset();
        Zavrosk::sm_frameClock = nullptr;
        toolkit::Resource::freeResources();
    }

    void enter(int32_t screen, int32_t entry) {
        DataStorage::sm_currentScreen = screen;
        DataStorage::set(DataStorage::GAME_ENTRY_TYPE, entry);
        game->modeActivated();
    }
    // One pass of the main loop in the GAME mode, with its paint.
    Frame pass() {
        clock->now += PASS_MS;
        game->modeUpdate();
        game->logicUpdate(PASS_MS, 0);
        return paint();
    }
    Frame paint() {
        game->doDraw(graphics, false);
        return Frame(canvas->pixels(), canvas->pixels() + 800 * 600);
    }
    void passUntil(int32_t state, int32_t limit = 3000) {
        for (int32_t i = 0; i < limit && game->gameState() != state; ++i) pass();
        ASSERT_EQ(state, game->gameState());
    }
    void action() { game->keyWasPressed(FlightModel::POINTER_KEY_CODE, lcdui::Canvas::FIRE); }
    // From the cannon of mission 0 to the first help box: the shot, then
    // three taps within a second.
    void flyToTheTapHelp() {
        passUntil(FlightModel::GAME_STATE_INSTRUCTIONS);
        action();
        passUntil(FlightModel::GAME_STATE_SHOOT_ANGLE);
        for (int32_t i = 0; i < 20; ++i) pass();  // the barrel rises a little
        action();
        passUntil(FlightModel::GAME_STATE_FLIGHT);
        for (int32_t i = 0; i < 3; ++i) action();
        passUntil(FlightModel::GAME_STATE_SMART_HELPER, 10);
    }
    // On until the analysis box, closing help boxes once they take keys.
    void landToTheAnalysis() {
        for (int32_t i = 0; i < 20000 && game->gameState() != FlightModel::GAME_STATE_ANALYSIS;
             ++i) {
            if (game->gameState() == FlightModel::GAME_STATE_SMART_HELPER && i % 40 == 0) action();
            pass();
        }
        ASSERT_EQ(FlightModel::GAME_STATE_ANALYSIS, game->gameState());
    }

    // Ten frames with no input are the same picture, and that picture holds
    // more than the screen's background: the screen's own text is on it.
    void expectStaysOnScreen(const std::string& name) {
        const Frame first = pass();
        for (int32_t i = 1; i < 10; ++i) {
            const Frame next = pass();
            size_t changed = 0;
            for (size_t p = 0; p < first.size(); ++p) changed += first[p] != next[p];
            EXPECT_EQ(0u, changed) << name << ": frame " << i << " differs from the first";
        }
        const int32_t state = MenuDraw::sm_state;
        MenuDraw::sm_state = MenuDraw::MENU_STATE_NONE;
        const Frame bare = paint();
        MenuDraw::sm_state = state;
        size_t drawn = 0;
        for (size_t p = 0; p < first.size(); ++p) drawn += first[p] != bare[p];
        EXPECT_GT(drawn, 500u) << name << ": the screen shows nothing of its own";
    }

    std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
    rmstest::StoreDirectory dir;
    std::unique_ptr<Zavrosk> game;
    std::shared_ptr<platform::RasterImage> canvas =
        std::make_shared<platform::RasterImage>(800, 600);
    lcdui::Graphics graphics{std::make_shared<platform::RasterGraphics>(canvas)};
};

// The bar under the loading screen fills as the pictures and the level come
// in: its yellow run in the middle row of the bar, frame by frame.
TEST_F(GameScreensTest, TheLoadingBarFillsAsTheLevelLoads) {
    std::vector<int32_t> filled;
    for (int32_t i = 0; i < 20 && game->gameState() != FlightModel::GAME_STATE_INSTRUCTIONS; ++i) {
        const Frame frame = pass();
        if (game->gameState() != FlightModel::GAME_STATE_LOADING) continue;
        int32_t yellow = 0;
        for (int32_t x = 0; x < 800; ++x)
            yellow += frame[size_t(600 - 28) * 800 + x] == 0xFFFFFF00u;
        filled.push_back(yellow);
    }
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(800 - 44, filled.back()) << "the bar is full when the level starts";
    EXPECT_GT(filled.front(), 0) << "the bar shows the pictures loaded";
}

TEST_F(GameScreensTest, TheLevelMenuStaysOnScreen) {
    enter(DataStorage::LEVEL_SELECT_SCR, DataStorage::CAREER_ENTRY);
    passUntil(FlightModel::GAME_STATE_MENU);
    ASSERT_EQ(DataStorage::LEVEL_SELECT_SCR, DataStorage::sm_currentScreen.load());
    expectStaysOnScreen("level menu");
}

TEST_F(GameScreensTest, TheFlightsOwnBoxesStayOnScreen) {
    passUntil(FlightModel::GAME_STATE_INSTRUCTIONS);
    expectStaysOnScreen("briefing");
    flyToTheTapHelp();
    expectStaysOnScreen("help box");
    landToTheAnalysis();
    expectStaysOnScreen("analysis");
}

TEST_F(GameScreensTest, TheScreensAfterAFlightStayOnScreen) {
    const struct {
        const char* name;
        std::function<void(Zavrosk&)> open;
        int32_t screen;
    } cases[] = {
        {"results", [](Zavrosk& g) { g.resultScreen(1); }, DataStorage::RESULT_SCR},
        {"what next", [](Zavrosk& g) { g.afterFlightScreen(1); }, DataStorage::AFTER_FLIGHT_SCR},
        {"high-score result", [](Zavrosk& g) { g.resultScreen(2); },
         DataStorage::HIGHSCORE_RESULT_SCR},
        {"high-score what next", [](Zavrosk& g) { g.afterFlightScreen(2); },
         DataStorage::HIGHSCORE_AFTER_FLIGHT_SCR},
        {"summary",
         [](Zavrosk& g) {
             DataStorage::set(DataStorage::PLAYER_COUNT, 2);
             g.resultScreen(3);
         },
         DataStorage::HIGHSCORE_TOTAL_RESULT_SCR},
    };
    for (const auto& c : cases) {
        c.open(*game);
        passUntil(FlightModel::GAME_STATE_MENU);
        ASSERT_EQ(c.screen, DataStorage::sm_currentScreen.load()) << c.name;
        expectStaysOnScreen(c.name);
    }
}

TEST_F(GameScreensTest, TheScrapbookStaysOnScreen) {
    game->scrapbookFlow().open(game::ScrapbookFlow::CHOSEN_AFTER_FLIGHT);
    passUntil(FlightModel::GAME_STATE_PORTFOLIO);
    expectStaysOnScreen("scrapbook");
}

// With every mission open and the career at 100 %, OK on the results shows
// the all-missions ending, then the full-career one, each as text and then
// its picture; a career sees each only once.
TEST_F(GameScreensTest, EachEndingShowsOnceAsTextThenPicture) {
    game::Career& career = game->career();
    career.m_lastOpenLevel = game::Career::LEVEL_COUNT;
    career.m_careerLevelPercentages.fill(0);
    career.m_careerLevelPercentages[0] = 100;
    game->resultScreen(1);
    passUntil(FlightModel::GAME_STATE_MENU);
    ASSERT_EQ(DataStorage::RESULT_SCR, DataStorage::sm_currentScreen.load());

    const struct {
        int32_t screen, picture;
    } endings[] = {{DataStorage::GAME_FINISHED_SCR, 44}, {DataStorage::CAREER_COMPLETE_SCR, 45}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.screen);
        game->menuActionPressed();
        pass();
        ASSERT_EQ(ending.screen, DataStorage::sm_currentScreen.load());
        EXPECT_EQ(-1, game->frame().endingPicture());
        const Frame text = pass();
        game->menuActionPressed();
        EXPECT_EQ(ending.screen, DataStorage::sm_currentScreen.load());
        EXPECT_EQ(ending.picture, game->frame().endingPicture());
        EXPECT_NE(text, pass());
    }
    EXPECT_TRUE(career.m_levelsCompleted);
    EXPECT_TRUE(career.m_careerFullyCompleted);
    game->menuActionPressed();
    EXPECT_EQ(Zavrosk::MODE_CHANGE_BACK, game->m_nextMode);

    game->m_nextMode = Zavrosk::MODE_CHANGE_NONE;
    game->resultScreen(1);
    pass();
    game->menuActionPressed();
    EXPECT_EQ(DataStorage::AFTER_FLIGHT_SCR, DataStorage::sm_currentScreen.load());
}

}  // namespace
