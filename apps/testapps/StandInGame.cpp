/*
 * Plays the game's part for the toolkit's shell with fixed, predictable behaviour. Splash passes
 * are counted, menu passes report the view when it has changed, and modeActivated() decides
 * whether the game mode is a round or a screen to pass straight through. In a round the input
 * handlers only set m_fired; logicUpdate() acts on it, records the score and switches to the
 * high-score mode.
 */
#include "apps/testapps/StandInGame.h"

#include "base/ConsoleOutput.h"
#include "base/Text.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "toolkit/DataStorage.h"
#include "toolkit/KelvoHighScoreManager.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"

namespace testapps {

using toolkit::DataStorage;
using toolkit::MenuDraw;

namespace {

constexpr uint32_t MENU_BACKGROUND = 0x203048;
constexpr uint32_t SPLASH_BACKGROUND = 0x000000;
constexpr uint32_t ROUND_BACKGROUND = 0x305020;

// Joins the rows of all pages, not just the current one, so turning a page does not change this
// text.
std::string joinedText() {
    std::string out;
    for (const auto& page : MenuDraw::sm_text) {
        for (const auto& row : page) {
            if (!out.empty()) out += "|";
            out += base::toUtf8(row);
        }
    }
    return out;
}

// Rows of one label are joined with a space and labels with "|": "New", "Game" and then "Help"
// give "New Game|Help".
std::string joinedItems() {
    std::string out;
    for (const auto& label : MenuDraw::sm_itemLabel) {
        std::string item;
        for (const auto& row : label) item += (item.empty() ? "" : " ") + base::toUtf8(row);
        out += (out.empty() ? "" : "|") + item;
    }
    return out;
}

}  // namespace

void StandInGame::report(const std::string& line) {
    base::ConsoleOutput::out().writeLine(line);
}

void StandInGame::reportView() {
    std::string view = "view mode=" + std::to_string(DataStorage::sm_currentMode.load()) +
                       " screen=" + std::to_string(DataStorage::sm_currentScreen.load()) +
                       " state=" + std::to_string(MenuDraw::sm_state) +
                       " sel=" + std::to_string(DataStorage::sm_selectedItem.load()) +
                       " title=" + base::toUtf8(MenuDraw::getScreenTitle()) +
                       " items=" + joinedItems() + " text=" + joinedText();
    // Called on every menu pass, so an unchanged view must be dropped here or the output would
    // repeat it each time.
    if (view == m_lastView) return;
    m_lastView = view;
    report(view);
}

bool StandInGame::updateSplashAndTitle(int32_t, int32_t) {
    if (m_splashPasses == 0) report("splash");
    // With SPLASH_PASSES at 5, the first four calls return true and the fifth returns false. The
    // count is not reset, so later calls return false too.
    return ++m_splashPasses < SPLASH_PASSES;
}

void StandInGame::drawSplashAndTitle(lcdui::Graphics& g) {
    g.setColor(SPLASH_BACKGROUND);
    g.fillRect(0, 0, sm_screenWidth, sm_screenHeight);
}

void StandInGame::updateMenuBackGround(int32_t, int32_t) {
    reportView();
}

void StandInGame::drawMenuBackGround(lcdui::Graphics& g) {
    g.setColor(MENU_BACKGROUND);
    g.fillRect(0, 0, sm_screenWidth, sm_screenHeight);
}

std::u16string StandInGame::getFormattedScore(int32_t, int32_t, int32_t score) {
    return base::toU16(score);
}

void StandInGame::modeActivated() {
    // A round is played only when the current screen is GAME_SCR; for other screens logicUpdate()
    // moves on at its next pass.
    m_inRound = DataStorage::sm_currentScreen == DataStorage::GAME_SCR;
    // Drops a press left over from the menus or an earlier round, which would end this round at
    // once.
    m_fired = false;
    report("game screen=" + std::to_string(DataStorage::sm_currentScreen.load()) +
           (m_inRound ? " round" : ""));
}

void StandInGame::keyWasPressed(int32_t keyCode, int32_t gameAction) {
    // Accepts the pointer's key code as well as the fire action, so either one ends the round.
    if (keyCode == POINTER_KEY_CODE || gameAction == lcdui::Canvas::FIRE) m_fired = true;
}

void StandInGame::logicUpdate(int32_t, int32_t) {
    if (!m_inRound) {
        // The screens the game would build itself just lead on.
        m_menuLogic->onModeComplete(toolkit::MenuLogic::NEXT);
        return;
    }
    if (!m_fired) return;
    // Cleared before scoring, so one round hands in one score.
    m_inRound = false;
    const size_t round = static_cast<size_t>(m_rounds++);
    // The index is capped at the last entry: rounds 0, 1 and 2 score 1500, 900 and 700, and round
    // 3 uses index 2 again for 700.
    const int32_t score = ROUND_SCORES[std::min(round, ROUND_SCORES.size() - 1)];
    const int32_t place = m_highScoreManager->onGameOver(0, {score}, std::nullopt);
    report("score " + std::to_string(score) + " place " + std::to_string(place));
    // Switched after onGameOver(), so the score has been handed over before the high-score mode is
    // selected.
    DataStorage::sm_currentMode = DataStorage::HIGHSCORE_MODE;
}

void StandInGame::doDraw(lcdui::Graphics& g, bool) {
    g.setColor(ROUND_BACKGROUND);
    g.fillRect(0, 0, sm_screenWidth, sm_screenHeight);
}

}  // namespace testapps
