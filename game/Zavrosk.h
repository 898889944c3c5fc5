#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Career.h"
#include "game/EndingScreens.h"
#include "game/FlightTextBoxes.h"
#include "game/GameMusic.h"
#include "game/HighScoreTurns.h"
#include "game/MenuRouting.h"
#include "game/PackPictureSizes.h"
#include "game/ResultScreens.h"
#include "game/ScrapbookFlow.h"
#include "game/ScreenServices.h"
#include "game/StoredFlightSettings.h"
#include "game/draw/FlightFrame.h"
#include "game/draw/MenuBackground.h"
#include "game/draw/TitleScreens.h"
#include "game/flight/FlightModel.h"
#include "toolkit/GameMIDlet.h"

namespace game {

// The game itself: the application the host creates by name and, at the
// same time, the GAME mode of the main loop. It owns one flight and the
// drawing, keeps the career, and turns the input into their calls. Its own
// screens are classes of their own (the results, the endings, the
// scrapbook, the menus and their routing, the high-score turns), as are the
// flight's text boxes and the music; it serves them as their ScreenServices.
class Zavrosk : public toolkit::GameMIDlet,
                public FlightHost,
                public FlightSound,
                public FlightClock,
                public ScreenServices {
  public:
    static constexpr int32_t LOADING_MASK_GAME_GRAPHICS = 1, LOADING_MASK_LEVEL = 2,
                             LOADING_MASK_SNAPSHOTS = 4;
    static constexpr int32_t MAX_PLAYERS = HighScoreTurns::MAX_PLAYERS;
    using AfterFlightItem = MenuRouting::AfterFlightItem;

    Zavrosk();
    ~Zavrosk() override;

    // GameMIDlet hooks.
    void appClosing() override {}
    void appPausing() override;
    void appResuming() override;
    void appStarting() override {}
    void doCleanUp() override {}
    void doCommandAction(const std::shared_ptr<lcdui::Command>& c) override;
    void drawMenuBackGround(lcdui::Graphics& g) override;
    void drawSplashAndTitle(lcdui::Graphics& g) override;
    void freeSplashAndTitle() override;
    std::u16string getFormattedScore(int32_t table, int32_t column, int32_t score) override;
    // One table, given as an inner list of the two numbers 5 and 6; the outer braces hold the
    // tables.
    std::vector<std::vector<int32_t>> getHighscoreTables() override { return {{5, 6}}; }
    void loadSplashAndTitle() override;
    void loadState() override;
    void saveState() override;
    void updateMenuBackGround(int32_t deltaTime, int32_t timeInMode) override;
    void updateSettings() override;
    bool updateSplashAndTitle(int32_t deltaTime, int32_t timeInMode) override;

    // Mode.
    void doDraw(lcdui::Graphics& g, bool forcePaint) override;
    void keyWasPressed(int32_t keyCode, int32_t gameAction) override;
    void keyWasReleased(int32_t keyCode, int32_t gameAction) override;
    void keyWasRepeated(int32_t keyCode, int32_t gameAction) override;
    void logicUpdate(int32_t deltaTime, int32_t timeInMode) override;
    void modeActivated() override;
    void modeUpdate() override;
    void pointerWasDragged(int32_t event, int32_t x, int32_t y) override;
    void pointerWasPressed(int32_t x, int32_t y) override;
    void pointerWasReleased(int32_t x, int32_t y) override;

    // FlightHost.
    bool loadLevelAssets() override;
    void levelRead() override { updateLoading(); }
    void stuntPhotographed() override;
    void openTextBox(const TextBoxRequest& box) override;
    bool textBoxOnLastPage() override { return m_textBoxes.onLastPage(); }
    void pageTextBox(int32_t direction) override { m_textBoxes.page(direction); }
    void removeTextBox() override;
    void flightFinished() override;
    void analysisClosed() override { flightModeFinished(); }
    void replayFinished() override { flightModeFinished(); }
    // FlightSound.
    void playMusic(int32_t resourceId, int32_t loops) override;
    void playSoundFx(int32_t resourceId, int32_t loops) override;
    void stopAllSounds() override;
    // FlightClock.
    int64_t currentTimeMillis() override;
    // ScreenServices (saveState is GameMIDlet's hook too, stopAllSounds
    // FlightSound's).
    void showTextScreen(int32_t screen, int32_t title, const std::u16string& body) override;
    void afterFlightScreen(int32_t type) override;
    void showSoftKey(SoftKey key) override;
    void removeSoftKeys() override;
    void removeMenuAndBackKeys() override;
    void changeMode(int32_t modeChange) override { m_nextMode = modeChange; }
    void startGame(bool replay) override;
    void startMenuMusic() override;
    void playEndingMusic() override;
    void showEndingPicture(int32_t picture) override;
    void startSnapshotLoading() override;
    void showSelectionFrame() override;

    // The career and result flow.
    void flightModeFinished();
    void resultScreen(int32_t type) { m_results.resultScreen(type); }
    void levelSelectMenu() { m_routing.levelSelectMenu(); }
    void menuActionPressed() { m_routing.menuActionPressed(); }
    void menuBackPressed() { m_routing.menuBackPressed(); }
    void eraseCareer();

    int32_t gameState() const { return m_flight.gameState(); }
    const FlightModel& flight() const { return m_flight; }
    FlightModel& flight() { return m_flight; }
    const TitleScreens& titles() const { return m_titles; }
    const FlightFrame& frame() const { return m_frame; }
    ScrapbookFlow& scrapbookFlow() { return m_scrapbookFlow; }
    const Career& career() const { return m_career; }
    Career& career() { return m_career; }
    const std::vector<AfterFlightItem>& shownItems() const { return m_routing.shownItems(); }
    const std::array<int32_t, MAX_PLAYERS>& multiplayerScores() const {
        return m_turns.m_multiplayerScores;
    }

    int32_t m_nextMode = MODE_CHANGE_NONE;
    bool m_menuActionPressed = false;
    bool m_phoneCallReceived = false;
    bool m_fullscreen = true;
    bool m_imagesLoaded = false;
    bool m_soundsLoaded = false;
    int32_t m_loadingCount = 0, m_maxLoadingCount = 0;
    bool m_keyPressedDuringStartupScreen = false;
    HighScoreTurns m_turns;
    // A high-score flight has handed its score to the manager, whose result
    // screen waits for the next visit.
    bool m_highScoreHandedIn = false;
    int32_t m_currentHurtImage = -1;

  private:
    void updateLoading();
    void initLoading(int32_t mask);
    void loadSounds();
    void setSoftkey(const std::shared_ptr<lcdui::Command>& c);
    void requestState(int32_t state) { m_flight.queueState(state); }
    void setState(int32_t state) { m_flight.setState(state); }
    bool onMenuTextScreen() const;
    bool onPointerScreen(bool dragged) const;
    int32_t translateKey(int32_t keyCode) const;
    void stopReplayToResults();
    void handBackOnPause();
    void rememberTextBox();

    Career m_career;
    // Plays through this class's sound service.
    GameMusic m_music{*this};
    StoredFlightSettings m_flightSettings;
    PackPictureSizes m_pictures;
    FlightModel m_flight;
    std::shared_ptr<toolkit::ImageFont> m_smallFont;
    // The drawing: it reads the flight and the menus and changes neither.
    MenuBackground m_menuBackground;
    FlightFrame m_frame;
    TitleScreens m_titles;
    ScrapbookFlow m_scrapbookFlow;
    EndingScreens m_endings;
    ResultScreens m_results;
    MenuRouting m_routing;
    std::shared_ptr<lcdui::Command> m_menuCommand, m_backCommand, m_selectCommand, m_okCommand,
        m_yesCommand, m_noCommand, m_lastCommand;
    FlightTextBoxes m_textBoxes;
};

}  // namespace game
