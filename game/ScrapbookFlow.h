#pragma once

#include <cstdint>

#include "game/ScreenServices.h"

namespace game {

class Career;
class FlightModel;
class Scrapbook;

// The scrapbook as a screen of the game: opening it from the level menus or
// after a flight, loading its pages, the page turns the keys and the pointer
// ask for, and the hand-back when it closes.
class ScrapbookFlow {
  public:
    // Which scrapbook is open.
    static constexpr int32_t FROM_LEVEL_MENU = 1, CHOSEN_AFTER_FLIGHT = 2, OPENED_AFTER_FLIGHT = 3,
                             FROM_LEVEL_MENU_AFTER_FLIGHT = 4;

    ScrapbookFlow(FlightModel& flight, const Career& career, Scrapbook& book,
                  ScreenServices& screens);

    // Opens the book of the given kind; it is loaded at the next pass.
    void open(int32_t type);
    void load();
    // One pass: the page turns asked for since the last one.
    void step();
    void close();

    // Keys and pointer, counted until the next pass.
    void pageUp() { ++m_portfolioUp; }
    void pageDown(bool ok);
    // A press at (x, y) on the arrows of the book.
    void pointerPressed(int32_t x, int32_t y, int32_t screenWidth, int32_t screenHeight);

    int32_t type() const { return m_typeOfPortfolioScreen; }
    // A flight earned a look at the book: it opens by itself after the results.
    void openAfterResults(bool open) { m_gotoPortfolio = open; }
    bool opensAfterResults() const { return m_gotoPortfolio; }

  private:
    FlightModel& m_flight;
    const Career& m_career;
    Scrapbook& m_book;
    ScreenServices& m_screens;
    int32_t m_typeOfPortfolioScreen = 0;
    bool m_gotoPortfolio = false;
    int32_t m_portfolioUp = 0, m_portfolioDown = 0;
    bool m_portfolioOk = false;
};

}  // namespace game
