/*
 * Takes the scrapbook from opening to hand-back through queued states. Opening asks for the
 * loading state, loading fills the book and asks for the paging state, and each step there spends
 * the page turns counted since the last one. The kind given at opening decides the screen, the
 * soft key and how the book is opened.
 */
#include "game/ScrapbookFlow.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Text.h"
#include "game/Career.h"
#include "game/draw/Scrapbook.h"
#include "game/flight/FlightModel.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"
#include "toolkit/TextIDs.h"

namespace game {

using toolkit::DataStorage;
using toolkit::MenuDraw;
using toolkit::text;
using toolkit::TextIDs;

ScrapbookFlow::ScrapbookFlow(FlightModel& flight, const Career& career, Scrapbook& book,
                             ScreenServices& screens)
    : m_flight(flight), m_career(career), m_book(book), m_screens(screens) {}

void ScrapbookFlow::open(int32_t type) {
    m_flight.setState(FlightModel::GAME_STATE_NONE);
    m_flight.queueState(FlightModel::GAME_STATE_PORTFOLIO_LOADING);
    m_typeOfPortfolioScreen = type;
    m_screens.removeSoftKeys();
    switch (type) {
        case FROM_LEVEL_MENU:
            DataStorage::sm_currentScreen = DataStorage::PORTFOLIO_SCR;
            break;
        case FROM_LEVEL_MENU_AFTER_FLIGHT:
            DataStorage::sm_currentScreen = DataStorage::PORTFOLIO3_SCR;
            break;
        default:
            DataStorage::sm_currentScreen = DataStorage::PORTFOLIO2_SCR;
            break;
    }
    if (type == OPENED_AFTER_FLIGHT) {
        // Opened by itself once; closing it must not bring it back.
        m_gotoPortfolio = false;
        m_screens.showSoftKey(ScreenServices::SoftKey::Ok);
    }
}

void ScrapbookFlow::load() {
    m_screens.startSnapshotLoading();
    m_flight.queueState(FlightModel::GAME_STATE_PORTFOLIO);
    m_screens.showSelectionFrame();
    MenuDraw::setSelectionScreen(0, nullptr, text(TextIDs::TID_PORTFOLIO), MenuDraw::ALIGN_CENTER,
                                 0, 0, -1, -1);
    const int32_t level = m_career.getCareerLevel();
    const std::u16string reputation = text(TextIDs::TID_PORTFOLIO_TEXT_PAGE_1,
                                           {text(Career::REPUTATION_TITLES[size_t(level)]),
                                            base::toU16(m_career.getCareerPercentage()),
                                            text(Career::CAREER_DESCRIPTION_TIDS[size_t(level)])});
    m_book.open(reputation, m_career.m_portfolioStuntsCollected,
                m_typeOfPortfolioScreen == OPENED_AFTER_FLIGHT);
    // Turns asked for before the book was ready are dropped, so they cannot move its pages now.
    m_portfolioUp = m_portfolioDown = 0;
    m_portfolioOk = false;
    // A book that opened by itself already has its OK key from open; the other kinds get Back
    // here.
    if (m_typeOfPortfolioScreen != OPENED_AFTER_FLIGHT)
        m_screens.showSoftKey(ScreenServices::SoftKey::Back);
}

void ScrapbookFlow::step() {
    bool closing = false;
    // Ups are spent before downs, whatever order they came in.
    for (; m_portfolioUp > 0; --m_portfolioUp) m_book.scrollUp();
    // One OK in the pass goes with each down of that pass. Once the book reports closing, the
    // remaining downs are left and cleared below.
    for (; m_portfolioDown > 0 && !closing; --m_portfolioDown)
        closing = m_book.scrollDown(m_portfolioOk);
    m_portfolioUp = m_portfolioDown = 0;
    m_portfolioOk = false;
    if (closing) close();
}

void ScrapbookFlow::close() {
    m_screens.removeSoftKeys();
    m_book.freePortfolio();
    m_flight.setState(FlightModel::GAME_STATE_NONE);
    // The what-next menu follows.
    m_screens.afterFlightScreen(1);
}

void ScrapbookFlow::pageDown(bool ok) {
    ++m_portfolioDown;
    if (ok) m_portfolioOk = true;
}

void ScrapbookFlow::pointerPressed(int32_t x, int32_t y, int32_t screenWidth,
                                   int32_t screenHeight) {
    // On a screen 240 wide the middle is 120, so x from 93 to 147 counts.
    if (std::abs(x - screenWidth / 2) > 27) return;
    if (y > 14 && y < 69 && m_book.m_portfolioCanScrollUp) ++m_portfolioUp;
    // The lower band is measured from the bottom: at a height of 320 it covers y from 201 to 254.
    if (y >= screenHeight - 119 && y < screenHeight - 65 && m_book.m_portfolioCanScrollDown)
        ++m_portfolioDown;
}

}  // namespace game
