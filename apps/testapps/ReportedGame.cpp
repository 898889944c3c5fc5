/*
 * Wraps the real game so that its visible state can be followed as text. Each override runs the
 * Zavrosk version first and then calls report(), so a line shows the state after that step.
 * report() builds the whole view through describe() and prints it only if it differs from the last
 * one printed. The view is read from the toolkit's shared menu state and from the game object.
 */
#include "apps/testapps/ReportedGame.h"

#include <memory>

#include "base/ConsoleOutput.h"
#include "base/Text.h"
#include "emulator/host/ApplicationRegistry.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"

namespace testapps {

using toolkit::DataStorage;
using toolkit::MenuDraw;

namespace {

// Counted in report() calls, not in time: lines come at 300, 600, 900 and so on.
constexpr int64_t HEARTBEAT_PASSES = 300;

// Joins one page's rows with "|": rows "A" and "B" give "A|B". A page past the end gives an empty
// string, as when there is no text at all.
std::string rows(const toolkit::TextPages& pages, size_t page) {
    std::string out;
    if (page >= pages.size()) return out;
    for (const auto& row : pages[page]) out += (out.empty() ? "" : "|") + base::toUtf8(row);
    return out;
}

// Joins the menu items with "|" and the rows within an item with a space. A locked item with rows
// "New" and "Game" reads "New Game(locked)".
std::string items() {
    std::string out;
    for (size_t i = 0; i < MenuDraw::sm_itemLabel.size(); ++i) {
        std::string item;
        for (const auto& row : MenuDraw::sm_itemLabel[i])
            item += (item.empty() ? "" : " ") + base::toUtf8(row);
        // The state and icon lists are indexed by label position but may be shorter, so each size
        // is checked first.
        if (i < MenuDraw::sm_itemState.size() &&
            MenuDraw::sm_itemState[i] == DataStorage::LOCKED_STATE)
            item += "(locked)";
        if (i < MenuDraw::sm_itemIcon.size() && MenuDraw::sm_itemIcon[i]) item += "(star)";
        out += (out.empty() ? "" : "|") + item;
    }
    return out;
}

}  // namespace

// Builds one line of name=value fields. A negative current page is raised to 0 before the cast to
// size_t, which would otherwise turn it into a huge index. The career and score fields are added
// only on the screens and game states tested below.
std::string ReportedGame::describe(game::Zavrosk& game) {
    const auto& f = game.flight();
    std::string view =
        "view mode=" + std::to_string(DataStorage::sm_currentMode.load()) +
        " screen=" + std::to_string(DataStorage::sm_currentScreen.load()) +
        " game=" + std::to_string(f.gameState()) +
        " startup=" + std::to_string(game.currentStartUpScreen()) +
        " splash=" + std::to_string(game.titles().m_currentStartupScreen) +
        " menu=" + std::to_string(MenuDraw::sm_state) +
        " sel=" + std::to_string(DataStorage::sm_selectedItem.load()) +
        " title=" + base::toUtf8(MenuDraw::getScreenTitle()) + " items=" + items() +
        " text=" + rows(MenuDraw::sm_text, size_t(std::max(0, MenuDraw::sm_currentPage)));
    const auto& career = game.career();
    if (DataStorage::sm_currentScreen == DataStorage::LEVEL_SELECT_SCR ||
        DataStorage::sm_currentScreen == DataStorage::LEVEL_SELECT_SCR2) {
        view += " career=" + std::to_string(career.getCareerPercentage()) +
                "%,open=" + std::to_string(career.m_lastOpenLevel) + ",levels=";
        // Every level is followed by a dot, the last included: 100 and 50 give "levels=100.50.".
        for (int32_t p : career.m_careerLevelPercentages) view += std::to_string(p) + ".";
    }
    if (f.gameState() == game::FlightModel::GAME_STATE_LANDING ||
        f.gameState() == game::FlightModel::GAME_STATE_ANALYSIS)
        view += " total=" + std::to_string(f.m_score.m_totalScore) +
                " percent=" + std::to_string(game.career().getCareerPercentage());
    return view;
}

void ReportedGame::registerAs(const std::string& gameClass) {
    host::ApplicationRegistry::add(gameClass, [] { return std::make_unique<ReportedGame>(); });
}

void ReportedGame::loadSplashAndTitle() {
    Zavrosk::loadSplashAndTitle();
    report();
}

bool ReportedGame::updateSplashAndTitle(int32_t deltaTime, int32_t timeInMode) {
    const bool more = Zavrosk::updateSplashAndTitle(deltaTime, timeInMode);
    // The result is held back until the report is out, then returned unchanged, so reporting does
    // not affect how long the splash lasts.
    report();
    return more;
}

void ReportedGame::updateMenuBackGround(int32_t deltaTime, int32_t timeInMode) {
    Zavrosk::updateMenuBackGround(deltaTime, timeInMode);
    report();
}

void ReportedGame::logicUpdate(int32_t deltaTime, int32_t timeInMode) {
    Zavrosk::logicUpdate(deltaTime, timeInMode);
    report();
}

void ReportedGame::report() {
    // Comes before the comparison below, so the heartbeat is printed even while the view stays the
    // same.
    if (++m_passes % HEARTBEAT_PASSES == 0) {
        base::ConsoleOutput::out().writeLine("passes " + std::to_string(m_passes));
    }
    std::string view = describe(*this);
    if (view == m_lastView) return;
    m_lastView = view;
    base::ConsoleOutput::out().writeLine(view);
}

}  // namespace testapps
