// The results, the endings and the scrapbook against a fake of the game's
// screen services: which screens, soft keys and sounds each asks for, in
// order, and where each hands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Career.h"
#include "game/EndingScreens.h"
#include "game/HighScoreTurns.h"
#include "game/ResultScreens.h"
#include "game/ScrapbookFlow.h"
#include "game/ScreenServices.h"
#include "game/draw/GamePictures.h"
#include "game/draw/MenuBackground.h"
#include "game/draw/Scrapbook.h"
#include "tests/game/flight/FlightDriver.h"
#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using game::FlightModel;
using game::ScreenServices;
using toolkit::DataStorage;
using Log = std::vector<std::string>;

// Writes down every call; a text screen becomes the current screen, as the
// menu system makes it.
class RecordingScreens final : public ScreenServices {
  public:
    void showTextScreen(int32_t screen, int32_t, const std::u16string&) override {
        DataStorage::sm_currentScreen = screen;
        log.push_back("text " + std::to_string(screen));
    }
    void afterFlightScreen(int32_t type) override {
        log.push_back("what next " + std::to_string(type));
    }
    void showSoftKey(SoftKey key) override {
        log.push_back(key == SoftKey::Ok     ? "key ok"
                      : key == SoftKey::Menu ? "key menu"
                                             : "key back");
    }
    void removeSoftKeys() override { log.push_back("no keys"); }
    void removeMenuAndBackKeys() override { log.push_back("no menu, back"); }
    void changeMode(int32_t modeChange) override {
        log.push_back("mode " + std::to_string(modeChange));
    }
    void startGame(bool replay) override { log.push_back(replay ? "replay" : "flight"); }
    void startMenuMusic() override { log.push_back("menu music"); }
    void playEndingMusic() override { log.push_back("ending music"); }
    void saveState() override { log.push_back("save"); }
    void showEndingPicture(int32_t picture) override {
        log.push_back("picture " + std::to_string(picture));
    }
    void startSnapshotLoading() override { log.push_back("loading"); }
    void showSelectionFrame() override { log.push_back("frame"); }

    // What came since the last look.
    Log take() {
        Log taken;
        taken.swap(log);
        return taken;
    }

    Log log;
};

std::string text(int32_t screen) {
    return "text " + std::to_string(screen);
}

struct ScreenFlowTest : testing::Test {
    ScreenFlowTest() {
        toolkit::Resource::initialize();
        DataStorage::set(DataStorage::PLAYER_COUNT, 1);
    }
    ~ScreenFlowTest() override { toolkit::Resource::freeResources(); }

    flighttest::FlightDriver flight;
    game::HighScoreTurns turns;
    game::Career career;
    RecordingScreens screens;
};

TEST_F(ScreenFlowTest, EachResultShowsItsScreenKeysAndMusic) {
    const struct {
        const char* what;
        int32_t type, players;
        bool replay;
        Log log;
        int32_t cover, turnScore;
    } cases[] = {
        {"career",
         game::ResultScreens::CAREER_RESULT,
         1,
         false,
         {"no menu, back", text(DataStorage::RESULT_SCR), "key ok", "menu music"},
         game::ResultScreens::COVER_RESULT,
         0},
        {"high score",
         game::ResultScreens::HIGHSCORE_RESULT,
         1,
         false,
         {"no menu, back", text(DataStorage::HIGHSCORE_RESULT_SCR), "key ok", "menu music"},
         game::ResultScreens::COVER_HIGHSCORE_RESULT,
         700},
        {"high score replayed: no new turn",
         game::ResultScreens::HIGHSCORE_RESULT,
         1,
         true,
         {"no menu, back", text(DataStorage::HIGHSCORE_RESULT_SCR), "key ok", "menu music"},
         game::ResultScreens::COVER_HIGHSCORE_RESULT,
         0},
        {"summary of two",
         game::ResultScreens::HIGHSCORE_SUMMARY,
         2,
         false,
         {"no menu, back", text(DataStorage::HIGHSCORE_TOTAL_RESULT_SCR), "key menu", "key ok",
          "menu music"},
         game::ResultScreens::COVER_NONE,
         0},
        {"summary of one: straight on",
         game::ResultScreens::HIGHSCORE_SUMMARY,
         1,
         false,
         {"no menu, back", "what next 2"},
         game::ResultScreens::COVER_NONE,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataStorage::set(DataStorage::SELECTED_MISSION, 12);
        DataStorage::set(DataStorage::PLAYER_COUNT, c.players);
        turns.reset();
        flight.model.m_replay = c.replay;
        flight.model.m_score.m_totalScore = 700;
        game::ResultScreens results(flight.model, turns, screens);
        results.resultScreen(c.type);
        EXPECT_EQ(c.log, screens.take());
        EXPECT_EQ(c.cover, results.cover());
        EXPECT_EQ(c.turnScore, turns.m_multiplayerScores[0]);
    }
}

// With every mission open and the career at 100 %, each ending is saved and
// shown once: its text with OK and the jingle, then its picture, then the
// next ending, and at the last the way back to the menus.
TEST_F(ScreenFlowTest, EachEndingIsSavedAndShownOnceAsTextThenPicture) {
    career.m_lastOpenLevel = game::Career::LEVEL_COUNT;
    career.m_careerLevelPercentages.fill(0);
    career.m_careerLevelPercentages[0] = 100;
    game::EndingScreens endings(career, screens);
    const std::string finished = text(DataStorage::GAME_FINISHED_SCR);
    const std::string complete = text(DataStorage::CAREER_COMPLETE_SCR);

    endings.gameFinishedScreen();
    EXPECT_EQ((Log{"no menu, back", "save", finished, "key ok", "ending music"}), screens.take());
    EXPECT_TRUE(career.m_levelsCompleted);
    endings.endingPressed();
    EXPECT_EQ((Log{"picture " + std::to_string(toolkit::ResourceIDs::RID_GFX_GAME_FINISHED)}),
              screens.take());
    endings.endingPressed();
    EXPECT_EQ((Log{"picture -1", "save", complete, "key ok", "ending music"}), screens.take());
    EXPECT_TRUE(career.m_careerFullyCompleted);
    endings.endingPressed();
    EXPECT_EQ((Log{"picture " + std::to_string(toolkit::ResourceIDs::RID_GFX_CAREER_COMPLETE)}),
              screens.take());
    endings.endingPressed();
    EXPECT_EQ((Log{"picture -1", "mode " + std::to_string(ScreenServices::MODE_CHANGE_BACK)}),
              screens.take());

    // Both seen: the results go straight on to the what-next menu.
    endings.gameFinishedScreen();
    EXPECT_EQ((Log{"no menu, back", "what next 1"}), screens.take());
}

// Every book takes the soft keys away as it opens; the one that opens by
// itself after a flight gets OK at once and no Back, the others Back once
// loaded. Closing any hands on to the what-next menu.
TEST_F(ScreenFlowTest, EachScrapbookGetsItsKeysAndClosesToWhatNext) {
    const struct {
        int32_t type, screen;
        Log opened, loaded;
    } cases[] = {
        {game::ScrapbookFlow::FROM_LEVEL_MENU,
         DataStorage::PORTFOLIO_SCR,
         {"no keys"},
         {"loading", "frame", "key back"}},
        {game::ScrapbookFlow::CHOSEN_AFTER_FLIGHT,
         DataStorage::PORTFOLIO2_SCR,
         {"no keys"},
         {"loading", "frame", "key back"}},
        {game::ScrapbookFlow::OPENED_AFTER_FLIGHT,
         DataStorage::PORTFOLIO2_SCR,
         {"no keys", "key ok"},
         {"loading", "frame"}},
        {game::ScrapbookFlow::FROM_LEVEL_MENU_AFTER_FLIGHT,
         DataStorage::PORTFOLIO3_SCR,
         {"no keys"},
         {"loading", "frame", "key back"}},
    };
    game::GamePictures pictures;
    game::MenuBackground background(800, 600);
    game::Scrapbook book(800, 600, pictures, background);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        game::ScrapbookFlow flow(flight.model, career, book, screens);
        flow.openAfterResults(true);
        flow.open(c.type);
        EXPECT_EQ(c.opened, screens.take());
        EXPECT_EQ(c.screen, DataStorage::sm_currentScreen.load());
        EXPECT_EQ(FlightModel::GAME_STATE_PORTFOLIO_LOADING, flight.model.nextGameState());
        // Opened by itself once, it does not open itself again.
        EXPECT_EQ(c.type != game::ScrapbookFlow::OPENED_AFTER_FLIGHT, flow.opensAfterResults());
        flow.load();
        EXPECT_EQ(c.loaded, screens.take());
        EXPECT_EQ(FlightModel::GAME_STATE_PORTFOLIO, flight.model.nextGameState());
        flow.close();
        EXPECT_EQ((Log{"no keys", "what next 1"}), screens.take());
        EXPECT_EQ(FlightModel::GAME_STATE_NONE, flight.model.nextGameState());
    }
}

}  // namespace
