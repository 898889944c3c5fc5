/*
 * Decides what OK and Back do on the menu screens around a flight, and builds the level menu and
 * the after-flight menu. The current screen id in DataStorage is the key: the show methods set it,
 * and the two press handlers switch on it. Building a selection screen also stores its locks, and
 * the after-flight menu its list of items, which the next OK reads by the selected index. Results,
 * endings and the scrapbook are handed to their own classes, some of which come back here for the
 * after-flight menu.
 */
#include "game/MenuRouting.h"

#include <algorithm>
#include <optional>

#include "game/Career.h"
#include "game/EndingScreens.h"
#include "game/HighScoreTurns.h"
#include "game/ResultScreens.h"
#include "game/ScrapbookFlow.h"
#include "game/draw/Scrapbook.h"
#include "game/flight/FlightIds.h"
#include "game/flight/FlightModel.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuFile.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace game {

using toolkit::DataStorage;
using toolkit::MenuDraw;
using toolkit::MenuFile;
using toolkit::Resource;
using toolkit::ResourceIDs;
using toolkit::text;
using toolkit::TextIDs;

namespace {

constexpr int32_t SELECTION_TOP = 100;

}  // namespace

MenuRouting::MenuRouting(FlightModel& flight, Career& career, HighScoreTurns& turns,
                         ResultScreens& results, EndingScreens& endings,
                         ScrapbookFlow& scrapbookFlow, Scrapbook& book,
                         toolkit::MenuLogic& menuLogic, ScreenServices& screens)
    : m_flight(flight),
      m_career(career),
      m_turns(turns),
      m_results(results),
      m_endings(endings),
      m_scrapbookFlow(scrapbookFlow),
      m_book(book),
      m_menuLogic(menuLogic),
      m_screens(screens) {}

// Both the text and the selection screens end with this, once their content is set.
void MenuRouting::menuState() {
    m_flight.queueState(FlightModel::GAME_STATE_MENU);
    DataStorage::sm_menuUpdated = true;
}

// The soft keys are removed here, so a caller that wants one must show it after this call, as the
// endings do.
void MenuRouting::showTextScreen(int32_t screen, int32_t title, const std::u16string& body) {
    m_screens.removeSoftKeys();
    DataStorage::sm_currentScreen = screen;
    m_menuLogic.setScreen(MenuFile::MS_TEXT_SCREEN, 1, nullptr);
    // A negative title id gives a page without a title.
    MenuDraw::setTextScreen(nullptr, title >= 0 ? std::optional(text(title)) : std::nullopt,
                            MenuDraw::ALIGN_CENTER, 0, 0, -1, -1);
    MenuDraw::setText(body);
    MenuDraw::updateMenuScreen(0);
    menuState();
}

void MenuRouting::showSelectionFrame() {
    m_menuLogic.setScreen(MenuFile::MS_SELECTION_SCREEN, 0, nullptr);
}

void MenuRouting::showSelectionScreen(int32_t screen, int32_t title,
                                      const std::vector<int32_t>& labels,
                                      const std::vector<bool>& locked, int32_t selection) {
    m_screens.removeSoftKeys();
    DataStorage::sm_currentScreen = screen;
    const auto count = static_cast<int32_t>(labels.size());
    m_menuLogic.setScreen(MenuFile::MS_SELECTION_SCREEN, count, nullptr);
    MenuDraw::setSelectionScreen(count, nullptr, text(title), MenuDraw::ALIGN_CENTER, 0,
                                 SELECTION_TOP, -1, -1);
    // The locks are kept for menuActionPressed, which refuses a locked item; drawing it as locked
    // would not stop OK by itself.
    m_lockedSelectionItems = locked;
    for (int32_t i = 0; i < count; ++i) {
        // The lock list may be shorter than the labels; items beyond its end are drawn as open.
        const bool isLocked = static_cast<size_t>(i) < locked.size() && locked[size_t(i)];
        MenuDraw::setItem(i, nullptr, text(labels[size_t(i)]),
                          isLocked ? DataStorage::LOCKED_STATE : DataStorage::NORMAL_STATE);
    }
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
    // order. With 13 items the selection is held to 0..12.
    DataStorage::sm_selectedItem = std::clamp(selection, 0, std::max(0, count - 1));
    MenuDraw::updateMenuScreen(0);
    menuState();
}

// Type 1 is a career flight, 2 a high-score flight by a single player, and other values a round of
// several players. The scrapbook goes first when it has to open after the results; Back from it
// then leads to this menu.
void MenuRouting::afterFlightScreen(int32_t type) {
    m_results.clearCover();
    if (m_scrapbookFlow.opensAfterResults()) {
        m_scrapbookFlow.open(ScrapbookFlow::OPENED_AFTER_FLIGHT);
        return;
    }
    const int32_t mission = m_flight.mission();
    m_shownItems.clear();
    std::vector<bool> locked;
    int32_t selection = 0;
    int32_t screen = DataStorage::AFTER_FLIGHT_SCR;
    if (type == 1) {
        // Mission 11 is the last, so its menu has no next level and starts with flying again. The
        // item list is therefore built afresh and an index has no fixed meaning.
        if (mission < 11) {
            m_shownItems.push_back(AfterFlightItem::NextLevel);
            const bool nextLocked = m_career.missionLocked(mission + 1);
            locked.push_back(nextLocked);
            // With the next level locked, the selection starts on flying again, the item just
            // below it.
            if (nextLocked) selection = 1;
        }
        for (auto item : {AfterFlightItem::FlyAgain, AfterFlightItem::ViewReplay,
                          AfterFlightItem::ViewScrapbook, AfterFlightItem::LevelMenu}) {
            m_shownItems.push_back(item);
            locked.push_back(false);
        }
    } else {
        screen = DataStorage::HIGHSCORE_AFTER_FLIGHT_SCR;
        const int32_t players =
            std::clamp(DataStorage::get(DataStorage::PLAYER_COUNT), 1, HighScoreTurns::MAX_PLAYERS);
        if (type == 2) {
            m_shownItems = {AfterFlightItem::FlyAgain, AfterFlightItem::ViewReplay};
        } else {
            // The turn has already moved on when the result was confirmed. With 3 players, the
            // second flight leaves it at 2 and offers the next player; the third leaves it at 3
            // and offers the summary.
            m_shownItems = {m_turns.m_currentPlayer < players ? AfterFlightItem::NextPlayer
                                                              : AfterFlightItem::ShowSummary,
                            AfterFlightItem::ViewReplay};
        }
        locked.assign(m_shownItems.size(), false);
    }
    std::vector<int32_t> labels;
    for (AfterFlightItem item : m_shownItems) {
        // The table is indexed by the item's enum value, so its order must follow the enum's; a
        // new item needs its label at the matching place.
        static constexpr int32_t LABELS[] = {TextIDs::TID_NEXT_LEVEL,  TextIDs::TID_TRY_AGAIN,
                                             TextIDs::TID_VIEW_REPLAY, TextIDs::TID_VIEW_PORTFOLIO,
                                             TextIDs::TID_LEVEL_MENU,  TextIDs::TID_NEXT_PLAYER,
                                             TextIDs::TID_SHOW_SUMMARY};
        labels.push_back(LABELS[static_cast<int>(item)]);
    }
    showSelectionScreen(screen, TextIDs::TID_AFTER_FLIGHT_TITLE, labels, locked, selection);
    m_screens.showSoftKey(ScreenServices::SoftKey::Menu);
}

void MenuRouting::levelSelectMenu() {
    Resource::freeResources();
    m_flight.enterState(FlightModel::GAME_STATE_LOADING);
    // The scrapbook takes item 0, which puts mission m at item m + 1. The stars below and the
    // choice in menuActionPressed count on this shift.
    std::vector<int32_t> labels{TextIDs::TID_PORTFOLIO};
    std::vector<bool> locked{false};
    for (int32_t mission = 0; mission < Career::LEVEL_COUNT; ++mission) {
        labels.push_back(FlightIds::LEVEL_NAME_TIDS[size_t(mission)]);
        locked.push_back(m_career.missionLocked(mission));
    }
    // The second id is kept if it is current, because Back depends on it: from there it returns to
    // the after-flight menu, while from the first id it leaves by a mode change.
    const int32_t screen = DataStorage::sm_currentScreen == DataStorage::LEVEL_SELECT_SCR2
                               ? DataStorage::LEVEL_SELECT_SCR2
                               : DataStorage::LEVEL_SELECT_SCR;
    showSelectionScreen(screen, TextIDs::TID_CAREER_MODE, labels, locked, 0);
    const auto star = Resource::getImage(ResourceIDs::RID_GFX_STAR);
    for (int32_t mission = 0; mission < Career::LEVEL_COUNT; ++mission) {
        // The items already stand without pictures, so those at the top are set again with the
        // star. Their text and lock state are passed once more, as setItem takes them together.
        if (m_career.missionAtTop(mission))
            MenuDraw::setItem(mission + 1, star, text(labels[size_t(mission + 1)]),
                              locked[size_t(mission + 1)] ? DataStorage::LOCKED_STATE
                                                          : DataStorage::NORMAL_STATE);
    }
    // The stars were added after showSelectionScreen had updated the menu, so it is updated again.
    MenuDraw::updateMenuScreen(0);
    DataStorage::setState(DataStorage::CONTINUE, DataStorage::HIDDEN_STATE);
    m_screens.showSoftKey(ScreenServices::SoftKey::Back);
}

// Callers settle the mission and the player's turn before this call, as the game is started within
// it.
void MenuRouting::startFlight(bool replay) {
    DataStorage::sm_currentScreen = DataStorage::GAME_SCR;
    m_flight.setState(FlightModel::GAME_STATE_NONE);
    MenuDraw::removeScreen();
    m_screens.startGame(replay);
    m_screens.showSoftKey(ScreenServices::SoftKey::Menu);
}

// The screen and the selection are copied first, since the handlers change the current screen on
// their way. A screen without a case of its own goes to controlState.
void MenuRouting::menuActionPressed() {
    const int32_t screen = DataStorage::sm_currentScreen;
    const int32_t selected = DataStorage::sm_selectedItem;
    switch (screen) {
        case DataStorage::LEVEL_SELECT_SCR:
        case DataStorage::LEVEL_SELECT_SCR2: {
            // An index outside the stored locks is refused just like a locked item.
            if (selected < 0 || static_cast<size_t>(selected) >= m_lockedSelectionItems.size() ||
                m_lockedSelectionItems[size_t(selected)])
                return;
            if (selected == 0) {
                // The way into the scrapbook is passed along, so that Back can return to the same
                // level menu.
                m_scrapbookFlow.open(screen == DataStorage::LEVEL_SELECT_SCR
                                         ? ScrapbookFlow::FROM_LEVEL_MENU
                                         : ScrapbookFlow::FROM_LEVEL_MENU_AFTER_FLIGHT);
                return;
            }
            m_screens.stopAllSounds();
            m_flight.m_levelLoaded = false;
            // Item 5 is mission 4, as the scrapbook holds item 0.
            DataStorage::set(DataStorage::SELECTED_MISSION, selected - 1);
            m_flight.m_lastPlayedLevel = selected - 1;
            m_screens.changeMode(ScreenServices::MODE_CHANGE_NEXT);
            DataStorage::sm_currentScreen = DataStorage::GAME_SCR;
            m_flight.enterState(FlightModel::GAME_STATE_NONE);
            m_flight.queueState(FlightModel::GAME_STATE_LOADING);
            MenuDraw::removeScreen();
            return;
        }
        case DataStorage::RESULT_SCR:
            m_endings.gameFinishedScreen();
            return;
        case DataStorage::GAME_FINISHED_SCR:
        case DataStorage::CAREER_COMPLETE_SCR:
            m_endings.endingPressed();
            return;
        case DataStorage::AFTER_FLIGHT_SCR:
        case DataStorage::HIGHSCORE_AFTER_FLIGHT_SCR: {
            // The index is looked up in the list the menu was built from: index 0 is the next
            // level after mission 3, but flying again after mission 11.
            if (selected < 0 || static_cast<size_t>(selected) >= m_shownItems.size()) return;
            if (static_cast<size_t>(selected) < m_lockedSelectionItems.size() &&
                m_lockedSelectionItems[size_t(selected)])
                return;
            switch (m_shownItems[size_t(selected)]) {
                case AfterFlightItem::NextLevel:
                    // The mission is stored before the flight starts; the minimum holds it at the
                    // last one, 11.
                    DataStorage::set(DataStorage::SELECTED_MISSION,
                                     std::min(m_flight.mission() + 1, 11));
                    [[fallthrough]];
                case AfterFlightItem::FlyAgain:
                    // Confirming the high-score result has already advanced the turn, so flying
                    // again goes back to the first player. Otherwise a lone player's second score
                    // would land in slot 1.
                    if (screen == DataStorage::HIGHSCORE_AFTER_FLIGHT_SCR)
                        m_turns.m_currentPlayer = 0;
                    startFlight(false);
                    return;
                case AfterFlightItem::NextPlayer:
                    startFlight(false);
                    return;
                case AfterFlightItem::ShowSummary:
                    m_results.resultScreen(3);
                    // The next round starts with player 0 again.
                    m_turns.m_currentPlayer = 0;
                    return;
                case AfterFlightItem::ViewReplay:
                    startFlight(true);
                    return;
                case AfterFlightItem::ViewScrapbook:
                    m_scrapbookFlow.open(ScrapbookFlow::CHOSEN_AFTER_FLIGHT);
                    return;
                case AfterFlightItem::LevelMenu:
                    m_menuLogic.newScreen(DataStorage::LEVEL_SELECT_SCR2);
                    levelSelectMenu();
                    return;
            }
            return;
        }
        case DataStorage::HIGHSCORE_RESULT_SCR: {
            // Watching a replay is not a turn; counting it would skip a player.
            if (!m_flight.m_replay) ++m_turns.m_currentPlayer;
            const int32_t players = std::clamp(DataStorage::get(DataStorage::PLAYER_COUNT), 1,
                                               HighScoreTurns::MAX_PLAYERS);
            afterFlightScreen(players <= 1 ? 2 : 3);
            return;
        }
        case DataStorage::PORTFOLIO2_SCR:
        case DataStorage::PORTFOLIO3_SCR:
            // The books opened after a flight close with OK as with Back.
            menuBackPressed();
            return;
        case DataStorage::HIGHSCORE_TOTAL_RESULT_SCR:
            // The scores and the best player are cleared along with the turn, before the new
            // round's first flight.
            m_turns.reset();
            startFlight(false);
            return;
        default:
            controlState();
            return;
    }
}

// Handles OK while a result cover is up under another screen id. It sets the id that belongs to
// the cover and calls menuActionPressed again; both ids have their own case there, so the two
// methods don't call each other endlessly. With no such cover, OK does nothing.
void MenuRouting::controlState() {
    if (m_results.cover() == ResultScreens::COVER_RESULT) {
        DataStorage::sm_currentScreen = DataStorage::RESULT_SCR;
        menuActionPressed();
    } else if (m_results.cover() == ResultScreens::COVER_HIGHSCORE_RESULT) {
        DataStorage::sm_currentScreen = DataStorage::HIGHSCORE_RESULT_SCR;
        menuActionPressed();
    }
}

// The soft keys go first for any screen; the menus reached from here put up their own.
void MenuRouting::menuBackPressed() {
    m_screens.removeSoftKeys();
    switch (DataStorage::sm_currentScreen) {
        case DataStorage::LEVEL_SELECT_SCR:
        case DataStorage::RESULT_SCR:
        case DataStorage::AFTER_FLIGHT_SCR:
        case DataStorage::GAME_FINISHED_SCR:
        case DataStorage::CAREER_COMPLETE_SCR:
            m_screens.changeMode(ScreenServices::MODE_CHANGE_BACK);
            m_submitHighscore = 0;
            // An ending may be left while its picture is up. This also resets the image id, so the
            // next ending begins with its text.
            m_endings.dismissPicture();
            MenuDraw::removeScreen();
            return;
        case DataStorage::HIGHSCORE_RESULT_SCR:
        case DataStorage::HIGHSCORE_TOTAL_RESULT_SCR:
        case DataStorage::HIGHSCORE_AFTER_FLIGHT_SCR:
            // Leaving the high-score level shows where its scores stand.
            m_screens.changeMode(ScreenServices::MODE_GOTO_HIGHSCORE);
            m_submitHighscore = 0;
            MenuDraw::removeScreen();
            return;
        case DataStorage::LEVEL_SELECT_SCR2:
        case DataStorage::PORTFOLIO2_SCR:
            // The book's pictures are released before the after-flight menu returns. The level
            // menu opened from that menu takes the same way back.
            m_book.freePortfolio();
            m_flight.setState(FlightModel::GAME_STATE_NONE);
            afterFlightScreen(1);
            return;
        case DataStorage::PORTFOLIO_SCR:
            m_book.freePortfolio();
            // The three scrapbook ids record where the book was opened: this one returns to the
            // level menu reached from the main menus, PORTFOLIO3_SCR to the one reached after a
            // flight, whose own Back leads to the after-flight menu.
            m_menuLogic.newScreen(DataStorage::LEVEL_SELECT_SCR);
            levelSelectMenu();
            return;
        case DataStorage::PORTFOLIO3_SCR:
            m_book.freePortfolio();
            m_menuLogic.newScreen(DataStorage::LEVEL_SELECT_SCR2);
            levelSelectMenu();
            return;
        default:
            return;
    }
}

}  // namespace game
