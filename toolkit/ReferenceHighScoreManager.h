/*
 * Declares the score tables together with the small screen machine that shows them. Screens change
 * by request: input sets m_nextScreen or m_performAction, logicUpdate acts on them and modeUpdate
 * leaves the mode. Tables are indexed by table, place and column, and stay empty until
 * setupHighScoreManager has run.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "toolkit/KelvoHighScoreManager.h"

namespace toolkit {

// The local high-score tables, kept in the record store "HoF", and the
// HIGHSCORE mode that shows them through the menu engine.
class ReferenceHighScoreManager : public KelvoHighScoreManager {
  public:
    // Zero means that no screen is requested. The negative codes are not screens:
    // drawHighScoreScreen turns them into a change of mode.
    static constexpr int32_t NO_SCREEN = 0, CLEAR_SCORES_QUESTION_SCREEN = 1,
                             MENU_HALLOFFAME_SCREEN = 2, AFTERGAME_SCREEN = 3,
                             AFTERGAME_HALLOFFAME_SCREEN = 4, HIGHSCORETABLE_SELECTION_SCREEN = 5,
                             ENTER_NAME_SCREEN = 6, NON_HIGHSCORE_NEXT = -1,
                             NON_HIGHSCORE_BACK = -2;
    static constexpr int32_t PLACES = 9;  // eight shown and one spare
    // One past the last shown place. updateScores counts down from it, once per score beaten, so
    // it must remain the shown count plus one.
    static constexpr int32_t NOT_PLACED = 9;
    static constexpr const char16_t* HALL_OF_FAME_RECORD_STORE_NAME = u"HoF";

    using CommandPtr = std::shared_ptr<lcdui::Command>;

    // State shared through base::ProcessState rather than held by each object; the references
    // below give its fields the names of static members.
    struct ProcessData {
        KelvoCanvas* sm_kelvoCanvas = nullptr;
        std::vector<std::vector<int32_t>> sm_highscoreTables;
        bool sm_scoreAchieved = false;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    // constinit makes the compiler reject a binding that would need code at start-up, so these
    // references can be used from other static initialisers.
    static constinit inline auto& sm_kelvoCanvas =
        base::ProcessState::of<ProcessData>().sm_kelvoCanvas;
    static constinit inline auto& sm_highscoreTables =
        base::ProcessState::of<ProcessData>().sm_highscoreTables;
    static constinit inline auto& sm_scoreAchieved =
        base::ProcessState::of<ProcessData>().sm_scoreAchieved;

    void doCommandAction(const CommandPtr& c) override;
    void doDraw(lcdui::Graphics& g, bool forcePaint) override;
    const std::vector<int8_t>* getGameData() override { return nullptr; }
    std::vector<int32_t> getScore(int32_t table, int32_t place) override;
    const std::u16string* getToken() override { return nullptr; }
    void keyWasPressed(int32_t keyCode, int32_t gameAction) override;
    void keyWasReleased(int32_t, int32_t) override {}
    void keyWasRepeated(int32_t, int32_t) override {}
    void logicUpdate(int32_t deltaTime, int32_t timeInMode) override;
    void modeActivated() override;
    void modeUpdate() override;
    void onDisplayEntry() override {}
    void onExitingGame() override {}
    int32_t onGameOver(int32_t table, const std::vector<int32_t>& scores,
                       const std::optional<std::u16string>& data) override;
    void pointerWasDragged(int32_t event, int32_t x, int32_t y) override;
    void pointerWasPressed(int32_t x, int32_t y) override;
    void pointerWasReleased(int32_t, int32_t) override {}
    void setGameData(const std::vector<int8_t>&) override {}
    // Sets where the player goes after the whole mode, not m_prevScreen, which is the Back target
    // within it.
    void setPrevScreen(int32_t screenId) override { m_afterHighScoreScreen = screenId; }
    void setupHighScoreManager(GameMIDlet& midlet, MenuLogic& menuLogic,
                               KelvoCanvas& canvas) override;

    void clearHighScores();
    // False when the store, its record or a whole reading of it is missing;
    // the tables are then left as they were.
    bool readRecordStore();
    void writeRecordStore();
    void updateScores(const std::u16string& name, const std::vector<int32_t>& scores);
    void drawHighScoreScreen();
    std::u16string getHighScoreTable();
    void performHighScoreAction();

    int32_t columnCount() const { return m_columns; }

    std::vector<std::vector<std::u16string>> m_hallOfFameNames;
    // Indexed by table, place and column; column 0 decides the rank, highest first.
    std::vector<std::vector<std::vector<int32_t>>> m_hallOfFameScores;
    std::u16string m_lastEnteredName = u" ";
    // The last game's scores, exactly m_columns long.
    std::vector<int32_t> m_playerScore;
    int32_t m_usedTable = 0;
    // Place of the last game, counted from 1, or NOT_PLACED.
    int32_t m_playerRanking = NOT_PLACED;
    GameMIDlet* m_midlet = nullptr;
    MenuLogic* m_menuLogic = nullptr;
    int32_t m_afterHighScoreScreen = 4;
    // Pending request, drawn and cleared by logicUpdate; m_currentScreen is what was last shown.
    int32_t m_nextScreen = NO_SCREEN;
    int32_t m_currentScreen = NO_SCREEN;
    int32_t m_prevScreen = NON_HIGHSCORE_BACK;
    // The shown screen's commands, kept so that their soft keys can be removed before the next
    // screen.
    std::vector<CommandPtr> m_screenCommands;
    // Pending MenuLogic::NEXT or BACK, or 0 for none.
    int32_t m_changeMode = 0;
    bool m_performAction = false;

  private:
    void fillDefaults();
    void showTable(int32_t prevScreen);
    void showScreen(int32_t type, int32_t count);
    // Counts the rows that fillDefaults made, so it is 0 before setup and the index checks then
    // refuse every table.
    int32_t tableCount() const { return int32_t(m_hallOfFameNames.size()); }
    int32_t m_columns = 1;
};

}  // namespace toolkit
