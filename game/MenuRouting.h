#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ScreenServices.h"

namespace toolkit {
class MenuLogic;
}

namespace game {

class Career;
class EndingScreens;
class FlightModel;
class HighScoreTurns;
class ResultScreens;
class Scrapbook;
class ScrapbookFlow;

// The game's own screens on the menu system, and OK and Back on them routed by
// the screen shown: the level menu and the what-next menus it builds, the
// results and the endings, the high-score turns and the scrapbooks. It keeps
// what the menu it built shows and which rows are locked.
class MenuRouting {
  public:
    // Item ids of the what-next menus.
    enum class AfterFlightItem {
        NextLevel,
        FlyAgain,
        ViewReplay,
        ViewScrapbook,
        LevelMenu,
        NextPlayer,
        ShowSummary
    };

    MenuRouting(FlightModel& flight, Career& career, HighScoreTurns& turns, ResultScreens& results,
                EndingScreens& endings, ScrapbookFlow& scrapbookFlow, Scrapbook& book,
                toolkit::MenuLogic& menuLogic, ScreenServices& screens);
    MenuRouting(const MenuRouting&) = delete;
    MenuRouting& operator=(const MenuRouting&) = delete;

    // A text screen of the menu system; every soft key goes first.
    void showTextScreen(int32_t screen, int32_t title, const std::u16string& body);
    // The empty selection screen that frames the scrapbook.
    void showSelectionFrame();
    // The what-next menu: 1 after a career level, 2 after the high-score
    // level, 3 after a turn of a round of several players.
    void afterFlightScreen(int32_t type);
    void levelSelectMenu();
    void menuActionPressed();
    void menuBackPressed();
    // OK on the menu system's own screen over a result acts on the result.
    void controlState();

    const std::vector<AfterFlightItem>& shownItems() const { return m_shownItems; }

    // Cleared when a result screen is left.
    int32_t m_submitHighscore = 0;

  private:
    void menuState();
    void showSelectionScreen(int32_t screen, int32_t title, const std::vector<int32_t>& labels,
                             const std::vector<bool>& locked, int32_t selection);
    // The menu goes and a flight, or the replay, starts on the game's screen.
    void startFlight(bool replay);

    FlightModel& m_flight;
    Career& m_career;
    HighScoreTurns& m_turns;
    ResultScreens& m_results;
    EndingScreens& m_endings;
    ScrapbookFlow& m_scrapbookFlow;
    Scrapbook& m_book;
    toolkit::MenuLogic& m_menuLogic;
    ScreenServices& m_screens;
    std::vector<AfterFlightItem> m_shownItems;
    std::vector<bool> m_lockedSelectionItems;
};

}  // namespace game
