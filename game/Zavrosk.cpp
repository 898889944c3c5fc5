/*
 * Joins the flight, the menus, the scrapbook, the music and the drawing into one game and carries
 * requests between them. Keys, pointer and commands either act at once on the current state or
 * leave a flag or a count that logicUpdate spends at its next pass. Leaving the game mode is
 * likewise a request, put in m_nextMode and carried out by modeUpdate. The career's collections
 * are handed to the flight when a level loads and come back when a stunt is photographed or the
 * flight finishes.
 */
#include "game/Zavrosk.h"

#include <cstdio>

#include "base/Text.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "game/HostServices.h"
#include "toolkit/DataStorage.h"
#include "toolkit/FrameClock.h"
#include "toolkit/KelvoCanvas.h"
#include "toolkit/KelvoHighScoreManager.h"
#include "toolkit/KelvoSound.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace game {

using lcdui::Command;
using lcdui::Graphics;
using toolkit::DataStorage;
using toolkit::MenuDraw;
using toolkit::MenuLogic;
using toolkit::Resource;
using toolkit::ResourceIDs;
using toolkit::text;
using toolkit::TextIDs;

namespace {

// Index into the collected high-score stunts; flightFinished looks at this one to choose its
// comment.
constexpr int32_t SHOWN_STUNT_BALLOON = 5;
// The codes equal the ASCII values of the capital letters C and V.
constexpr int32_t KEY_C = 67, KEY_V = 86;

std::u16string number(int32_t v) {
    return base::toU16(v);
}

}  // namespace

// Members are built in the order the class declares them, not in the order of this list. The font
// must come before the frame that takes it, and the frame before the scrapbook flow and the
// routing, which ask it for its scrapbook. m_menuLogic is dereferenced here, so it must exist by
// then.
Zavrosk::Zavrosk()
    : m_flight(*this, m_flightSettings, *this, *this, m_pictures, sm_screenWidth, sm_screenHeight),
      m_smallFont(
          MenuDraw::getImageFont(ResourceIDs::RID_GFX_FONT_SMALL, ResourceIDs::RID_DAT_FONT_SMALL)),
      m_menuBackground(sm_screenWidth, sm_screenHeight),
      m_frame(m_smallFont, m_menuBackground, sm_screenWidth, sm_screenHeight),
      m_titles(sm_screenWidth, sm_screenHeight,
               {[](bool visible) { HostServices::get().setCursor(visible); },
                [this] { m_music.playTitleMusic(); }}),
      m_scrapbookFlow(m_flight, m_career, m_frame.scrapbook(), *this),
      m_endings(m_career, *this),
      m_results(m_flight, m_turns, *this),
      m_routing(m_flight, m_career, m_turns, m_results, m_endings, m_scrapbookFlow,
                m_frame.scrapbook(), *m_menuLogic, *this) {
    HostServices& host = HostServices::get();
    host.setFrameIcon(Resource::getImage(ResourceIDs::RID_GFX_FRAME_ICON));
    host.setCursorImage(Resource::getImage(ResourceIDs::RID_GFX_POINTER), 0, 0);
    host.setTitle(text(TextIDs::TID_GAMETITLE));
    // There is no flight to continue yet; StoredFlightSettings::flightStarted shows the row again.
    DataStorage::setState(DataStorage::CONTINUE, DataStorage::HIDDEN_STATE);
    // The setting takes over the window's real state, so updateSettings finds the two equal and
    // leaves the window alone until the setting changes.
    DataStorage::set(DataStorage::FULLSCREEN_SETTING, host.getFullscreen()
                                                          ? DataStorage::FULLSCREEN_ON
                                                          : DataStorage::FULLSCREEN_OFF);
}

Zavrosk::~Zavrosk() {
    // The game thread uses the members below; it must be gone first.
    destroyApp(true);
}

// ---- small helpers ----

void Zavrosk::playMusic(int32_t resourceId, int32_t loops) {
    m_sound->playMusic(resourceId, loops);
}

void Zavrosk::playSoundFx(int32_t resourceId, int32_t loops) {
    m_sound->playSoundFx(resourceId, loops);
}

void Zavrosk::stopAllSounds() {
    m_sound->stopAllSounds();
}

int64_t Zavrosk::currentTimeMillis() {
    // A frame clock that has been set takes the place of the system clock for everything that asks
    // the time here.
    const auto& clock = sm_frameClock ? sm_frameClock : toolkit::FrameClock::system();
    return clock->nowMillis();
}

void Zavrosk::startMenuMusic() {
    m_music.startMenuMusic();
}

void Zavrosk::playEndingMusic() {
    m_music.playJingle(ResourceIDs::RID_SND_MUSIC_GAME_COMPLETE);
}

// A null command is ignored. The commands are null until modeActivated has run for the first time.
void Zavrosk::setSoftkey(const std::shared_ptr<Command>& c) {
    if (c) m_canvas->setSoftkey(c, nullptr);
}

void Zavrosk::showSoftKey(SoftKey key) {
    switch (key) {
        case SoftKey::Ok:
            setSoftkey(m_okCommand);
            return;
        case SoftKey::Menu:
            setSoftkey(m_menuCommand);
            return;
        case SoftKey::Back:
            setSoftkey(m_backCommand);
            return;
    }
}

void Zavrosk::removeMenuAndBackKeys() {
    m_canvas->removeSoftkey(m_menuCommand);
    m_canvas->removeSoftkey(m_backCommand);
}

// Takes off all six commands whichever of them is shown, so a caller need not know what the last
// screen put up.
void Zavrosk::removeSoftKeys() {
    for (const auto& c :
         {m_backCommand, m_selectCommand, m_okCommand, m_noCommand, m_yesCommand, m_menuCommand})
        if (c) m_canvas->removeSoftkey(c);
}

// Called after a loading step. Steps taken in any other state, such as images loaded while a menu
// is up, do not move the bar.
void Zavrosk::updateLoading() {
    const int32_t s = gameState();
    if (s == FlightModel::GAME_STATE_LOADING || s == FlightModel::GAME_STATE_PORTFOLIO_LOADING)
        ++m_loadingCount;
}

void Zavrosk::initLoading(int32_t mask) {
    // Sets how many updateLoading calls fill the bar: 8 for the images and 3 for a level. A first
    // level with both flags expects 11, while one with the images already in memory expects 3. The
    // snapshots flag is not tested here.
    m_maxLoadingCount = 0;
    if ((mask & LOADING_MASK_GAME_GRAPHICS) && !m_imagesLoaded) m_maxLoadingCount += 8;
    if (mask & LOADING_MASK_LEVEL) m_maxLoadingCount += 3;
    m_loadingCount = 0;
}

void Zavrosk::startSnapshotLoading() {
    initLoading(LOADING_MASK_SNAPSHOTS);
    Resource::freeResources();
}

void Zavrosk::loadSounds() {
    // Each level load comes through here, but the sounds are loaded at the first one only. The
    // title and menu music are not in this list; loadSplashAndTitle loads them.
    if (m_soundsLoaded) return;
    for (int32_t id :
         {ResourceIDs::RID_SND_MUSIC_GAME_COMPLETE, ResourceIDs::RID_SND_MUSIC_LEVEL_COMPLETE,
          ResourceIDs::RID_SND_MUSIC_BG_HIGHSCORE, ResourceIDs::RID_SND_MUSIC_BG_STORM,
          ResourceIDs::RID_SND_MUSIC_BG_EVENING, ResourceIDs::RID_SND_MUSIC_BG_MORNING,
          ResourceIDs::RID_SND_FX_BLAST, ResourceIDs::RID_SND_FX_LANDING,
          ResourceIDs::RID_SND_FX_STUNT})
        m_sound->loadSound(id);
    Resource::freeResources();
    m_soundsLoaded = true;
}

int32_t Zavrosk::translateKey(int32_t keyCode) const {
    // The keyboard has no '*' or '#' key in this mode; C and V stand in for
    // them as they do on the handset key map, so the developer keys work.
    if (keyCode == KEY_C) return '*';
    if (keyCode == KEY_V) return '#';
    return keyCode;
}

// ---- hooks ----

std::u16string Zavrosk::getFormattedScore(int32_t, int32_t, int32_t score) {
    return number(score);
}

void Zavrosk::loadState() {
    // When nothing could be loaded, the flag keeps the value it had.
    if (m_career.load()) DataStorage::set(DataStorage::IS_CAREER_EMPTY, DataStorage::FALSE);
}

// Writes nothing while the cheat is on or the career counts as empty. Whoever begins a career must
// therefore clear IS_CAREER_EMPTY before calling this, as modeActivated does for a career entry.
void Zavrosk::saveState() {
    if (m_flight.m_keys.m_cheatON) return;
    if (DataStorage::get(DataStorage::IS_CAREER_EMPTY) != 0) return;
    m_career.save();
}

// The order matters: saveState returns early on the cheat flag and on an empty career, so the
// cheat flag is cleared before it and the career is marked empty only after it. The other way
// round, the erased career would not be written.
void Zavrosk::eraseCareer() {
    m_career.erase();
    m_flight.m_keys.m_cheatON = false;
    saveState();
    DataStorage::set(DataStorage::IS_CAREER_EMPTY, DataStorage::TRUE);
    DataStorage::setState(DataStorage::CONTINUE, DataStorage::HIDDEN_STATE);
}

void Zavrosk::updateSettings() {
    m_sound->setSound(GameMusic::soundOn());
    m_music.settingChanged();
    const bool wanted =
        DataStorage::get(DataStorage::FULLSCREEN_SETTING) == DataStorage::FULLSCREEN_ON;
    // m_fullscreen holds the last setting applied here. The host may have reached the wanted state
    // by itself; then only this record changes and the window is not switched again.
    if (wanted != m_fullscreen) {
        HostServices& host = HostServices::get();
        if (host.getFullscreen() != wanted) host.setFullscreen(wanted);
        m_fullscreen = wanted;
    }
}

void Zavrosk::appPausing() {
    // Makes keyWasPressed swallow the next key. Resuming clears the flag as well, and so does a
    // key repeat outside the menu state.
    m_phoneCallReceived = true;
    m_music.paused();
    handBackOnPause();
}

void Zavrosk::handBackOnPause() {
    // A level under way goes to the in-game menu, even when a change of
    // state is pending: a pause must never leave the flight running.
    const int32_t s = gameState();
    // These states have no level to hand back, and in another mode the game is not in charge. The
    // loading states are not listed, so a level that is still loading is handed back too.
    if (s == FlightModel::GAME_STATE_NONE || s == FlightModel::GAME_STATE_MENU ||
        s == FlightModel::GAME_STATE_PORTFOLIO ||
        DataStorage::sm_currentMode != DataStorage::GAME_MODE)
        return;
    // keyWasReleased ignores releases while the pause flag is set, so the flapping has to be ended
    // here.
    m_flight.stopFlapping();
    // From here on the pause is treated as a press of Menu, with the same outcomes as in
    // doCommandAction.
    m_lastCommand = m_menuCommand;
    const bool flying =
        s == FlightModel::GAME_STATE_SHOOT_ANGLE || s == FlightModel::GAME_STATE_FLIGHT ||
        s == FlightModel::GAME_STATE_SNAPSHOT || s == FlightModel::GAME_STATE_LANDING;
    // A replay stopped in the air ends at its results with Continue hidden, instead of going to
    // the in-game menu.
    if (m_flight.m_replay && flying) {
        stopReplayToResults();
        return;
    }
    rememberTextBox();
    m_nextMode = MODE_CHANGE_BACK;
}

void Zavrosk::appResuming() {
    m_phoneCallReceived = false;
    MenuDraw::updateMenuScreen(0);
    DataStorage::sm_menuUpdated = true;
    m_music.resumed();
    const int32_t s = gameState();
    if (s == FlightModel::GAME_STATE_NONE || s == FlightModel::GAME_STATE_MENU ||
        s == FlightModel::GAME_STATE_PORTFOLIO) {
        // The high-score mode is left without this restart.
        if (DataStorage::sm_currentMode != DataStorage::HIGHSCORE_MODE) m_music.restartMenuMusic();
    } else {
        // Covers a level that is still the current state on resuming; it must go to the in-game
        // menu, not run on.
        handBackOnPause();
    }
}

// ---- start-up screens and menu background ----

void Zavrosk::loadSplashAndTitle() {
    m_titles.loadSplashAndTitle();
    m_sound->loadSound(ResourceIDs::RID_SND_MUSIC_TITLE);
    m_sound->loadSound(ResourceIDs::RID_SND_MUSIC_MENU);
    Resource::freeResources();
}

bool Zavrosk::updateSplashAndTitle(int32_t deltaTime, int32_t timeInMode) {
    // However many keys came since the last update, the start-up screens are told of one press,
    // and the flag is spent even when nothing reacts to it.
    if (m_keyPressedDuringStartupScreen) m_titles.keyPressed();
    m_keyPressedDuringStartupScreen = false;
    const bool more = m_titles.updateSplashAndTitle(deltaTime, timeInMode);
    return more;
}

void Zavrosk::drawSplashAndTitle(Graphics& g) {
    m_titles.drawSplashAndTitle(g);
}

void Zavrosk::freeSplashAndTitle() {
    m_titles.freeSplashAndTitle();
}

void Zavrosk::updateMenuBackGround(int32_t deltaTime, int32_t timeInMode) {
    m_menuBackground.updateMenuBackGround(deltaTime, timeInMode,
                                          DataStorage::sm_currentScreen == DataStorage::GAME_SCR);
    // The background asks for a new frame through the menu's own update flag, and
    // drawMenuBackGround answers with redrawn once it has been painted.
    if (m_menuBackground.needsRedraw()) DataStorage::sm_menuUpdated = true;
}

void Zavrosk::drawMenuBackGround(Graphics& g) {
    m_menuBackground.drawMenuBackGround(g);
    m_menuBackground.redrawn();
}

// ---- the GAME mode ----

void Zavrosk::modeActivated() {
    // A request left over from the last stay in this mode must not end the new one at its first
    // modeUpdate.
    m_nextMode = MODE_CHANGE_NONE;
    // doCommandAction tells the commands apart by pointer, so they are made once and kept. They
    // are made together, so testing one of them stands for all six.
    if (!m_menuCommand) {
        m_menuCommand = std::make_shared<Command>(text(TextIDs::TID_MENU), Command::BACK, 1);
        m_backCommand = std::make_shared<Command>(text(TextIDs::TID_GEN_BACK), Command::BACK, 1);
        m_selectCommand = std::make_shared<Command>(text(TextIDs::TID_GEN_SELECT), Command::OK, 1);
        m_okCommand = std::make_shared<Command>(text(TextIDs::TID_GEN_OK), Command::OK, 1);
        m_yesCommand = std::make_shared<Command>(text(TextIDs::TID_GEN_YES), Command::OK, 1);
        m_noCommand = std::make_shared<Command>(text(TextIDs::TID_GEN_NO), Command::BACK, 1);
    }
    const int32_t entry = DataStorage::get(DataStorage::GAME_ENTRY_TYPE);
    if (entry == DataStorage::CONTINUE_ENTRY) {
        stopAllSounds();
        // updateLoading counts only in a loading state, so the state is entered before the images
        // load.
        m_flight.enterState(FlightModel::GAME_STATE_LOADING);
        if (!m_imagesLoaded) {
            initLoading(LOADING_MASK_GAME_GRAPHICS | LOADING_MASK_LEVEL | LOADING_MASK_SNAPSHOTS);
            m_frame.loadImages([this] { updateLoading(); });
            m_imagesLoaded = true;
        } else {
            initLoading(LOADING_MASK_LEVEL);
        }
        m_textBoxes.restore();
        // Puts back the mission of the flight being continued, which loadLevelAssets noted, in
        // case the selection has changed since.
        DataStorage::set(DataStorage::SELECTED_MISSION, m_flight.m_lastPlayedLevel);
        m_flight.m_currentNavi = 0;
        // Limits the landing time that is carried into the continued flight: 120 becomes 50, while
        // 30 stays 30.
        if (m_flight.m_landingTime > 50) m_flight.m_landingTime = 50;
    }
    switch (DataStorage::sm_currentScreen) {
        case DataStorage::ERASE_CAREER_SCR:
            // This screen has nothing to wait for: the career is erased at once and modeUpdate is
            // asked for the next screen.
            eraseCareer();
            m_nextMode = MODE_CHANGE_NEXT;
            setState(FlightModel::GAME_STATE_NONE);
            break;
        case DataStorage::LEVEL_SELECT_SCR:
        case DataStorage::LEVEL_SELECT_SCR2:
            // The old state is dropped first; the loading state is a request that logicUpdate
            // takes at a later pass.
            m_flight.enterState(FlightModel::GAME_STATE_NONE);
            requestState(FlightModel::GAME_STATE_LEVEL_SELECT_LOADING);
            break;
        case DataStorage::GAME_SCR:
            if (entry == DataStorage::CONTINUE_ENTRY) {
                setSoftkey(m_menuCommand);
                // The replay is tested first, because a continued replay may have a next state as
                // well. Without a replay, a next state other than NONE means that a level goes on.
                m_music.levelContinued(m_flight.m_replay ? GameMusic::Continuing::Replay
                                       : m_flight.nextGameState() != FlightModel::GAME_STATE_NONE
                                           ? GameMusic::Continuing::Level
                                           : GameMusic::Continuing::Nothing,
                                       m_flight.mission());
            } else if (entry == DataStorage::CAREER_ENTRY) {
                m_flight.enterState(FlightModel::GAME_STATE_NONE);
                requestState(FlightModel::GAME_STATE_LOADING);
                m_flight.m_levelLoaded = false;
                DataStorage::set(DataStorage::IS_CAREER_EMPTY, DataStorage::FALSE);
                saveState();
            } else if (entry == DataStorage::HIGHSCORE_ENTRY) {
                m_flight.enterState(FlightModel::GAME_STATE_NONE);
                requestState(FlightModel::GAME_STATE_LOADING);
                // Every high-score round starts from nothing.
                m_turns.reset();
                m_flight.m_levelLoaded = false;
            }
            break;
        default:
            break;
    }
}

void Zavrosk::modeUpdate() {
    switch (m_nextMode) {
        case MODE_CHANGE_NEXT:
            removeSoftKeys();
            m_menuLogic->onModeComplete(MenuLogic::NEXT);
            // Going forward drops the level's objects. Going back keeps them, because a level left
            // for the in-game menu can be continued.
            m_flight.m_obstacles.clear();
            m_flight.m_landings.clear();
            break;
        case MODE_CHANGE_BACK:
            removeSoftKeys();
            m_menuLogic->onModeComplete(MenuLogic::BACK);
            break;
        case MODE_GOTO_HIGHSCORE:
            removeSoftKeys();
            m_highScoreManager->setPrevScreen(DataStorage::MAIN_MENU);
            MenuDraw::clearData();
            // With no score handed in (the developer mode hands in none) the
            // manager has no result to show: it shows its tables instead, as
            // from the main menu, rather than an empty screen.
            if (!m_highScoreHandedIn) DataStorage::set(DataStorage::MENU_HIGHSCORE, 1);
            m_highScoreHandedIn = false;
            DataStorage::sm_currentMode = DataStorage::HIGHSCORE_MODE;
            break;
        default:
            break;
    }
    // Each request is carried out once. Being cleared last, this also drops a request made while
    // the switch above was under way.
    m_nextMode = MODE_CHANGE_NONE;
}

void Zavrosk::logicUpdate(int32_t deltaTime, int32_t timeInMode) {
    FlightModel& f = m_flight;
    switch (f.nextGameState()) {
        case FlightModel::GAME_STATE_MENU:
        case FlightModel::GAME_STATE_LEVEL_SELECT_LOADING:
        case FlightModel::GAME_STATE_PORTFOLIO_LOADING:
        case FlightModel::GAME_STATE_PORTFOLIO:
            // The game's own states; the flight's states take their requests
            // in its update, after the keys that came meanwhile.
            f.takeRequestedState();
            break;
        default:
            break;
    }
    switch (f.gameState()) {
        case FlightModel::GAME_STATE_MENU:
            // Keys and the Select command only set this flag, so their action runs here, within
            // the pass, and several presses between two passes act once.
            if (m_menuActionPressed) {
                m_menuActionPressed = false;
                menuActionPressed();
            }
            // The action may have started a flight or opened another screen, so the state is read
            // again before the menu gets its update.
            if (f.gameState() == FlightModel::GAME_STATE_MENU)
                m_menuLogic->logicUpdate(deltaTime, timeInMode);
            break;
        case FlightModel::GAME_STATE_LEVEL_SELECT_LOADING:
            removeSoftKeys();
            levelSelectMenu();
            break;
        case FlightModel::GAME_STATE_PORTFOLIO_LOADING:
            m_scrapbookFlow.load();
            break;
        case FlightModel::GAME_STATE_PORTFOLIO:
            m_scrapbookFlow.step();
            break;
        default:
            f.logicUpdate(deltaTime, timeInMode);
            break;
    }
}

// Returns true once the level's part is done. If the images are not in memory yet, the call loads
// just those and returns false, and the caller has to call again for the level.
bool Zavrosk::loadLevelAssets() {
    if (!m_imagesLoaded) {
        // The images get a bar of their own with 8 steps; the next call starts again from 0 with
        // the level's 3.
        initLoading(LOADING_MASK_GAME_GRAPHICS | LOADING_MASK_SNAPSHOTS);
        m_frame.loadImages([this] { updateLoading(); });
        m_imagesLoaded = true;
        return false;
    }
    // The level's three steps: the sounds (with the streams closed), the
    // sky, and the level file, which the flight reads.
    initLoading(LOADING_MASK_LEVEL);
    loadSounds();
    updateLoading();
    m_results.clearCover();
    removeSoftKeys();
    // The flight works with its own values during the level. The two stunt collections go back to
    // the career in stuntPhotographed and flightFinished, so whatever the career holds must be
    // handed over before the flight starts.
    m_flight.m_lastOpenLevel = m_career.m_lastOpenLevel;
    m_flight.m_currentPlayer = m_turns.m_currentPlayer;
    m_flight.m_portfolioStuntsCollected = m_career.m_portfolioStuntsCollected;
    m_flight.m_highscoreStuntsCollected = m_career.m_highscoreStuntsCollected;
    // Read by modeActivated when the flight is continued.
    m_flight.m_lastPlayedLevel = m_flight.mission();
    m_frame.setExtendedSky(m_flight);
    updateLoading();
    setSoftkey(m_menuCommand);
    return true;
}

void Zavrosk::startGame(bool replay) {
    removeSoftKeys();
    m_results.clearCover();
    // With the images already in, loadLevelAssets goes straight on to the level's part and cannot
    // return false, which is why its result is not looked at below.
    if (!m_imagesLoaded) {
        m_frame.loadImages([this] { updateLoading(); });
        m_imagesLoaded = true;
    }
    loadLevelAssets();
    // The flight starts the music, the level's or the replay's.
    m_flight.startGame(replay);
    m_music.flightStarted(replay);
}

// ---- input ----

bool Zavrosk::onMenuTextScreen() const {
    switch (DataStorage::sm_currentScreen) {
        case DataStorage::CAREER_INSTRUCTIONS_SCR:
        case DataStorage::PORTFOLIO_SCR:
        case DataStorage::RESULT_SCR:
        case DataStorage::GAME_FINISHED_SCR:
        case DataStorage::CAREER_COMPLETE_SCR:
        case DataStorage::HIGHSCORE_RESULT_SCR:
        case DataStorage::HIGHSCORE_TOTAL_RESULT_SCR:
            return true;
        default:
            return false;
    }
}

// True for the screen ids on which the pointer works the menu's rows and scroll arrows. Screens 18
// and 28 follow a drag but not a press, so a press there falls through to the plain fire key at
// the end of pointerWasPressed.
bool Zavrosk::onPointerScreen(bool dragged) const {
    switch (DataStorage::sm_currentScreen) {
        case 15:
        case 16:
        case 17:
        case 20:
        case 21:
        case 24:
        case 25:
        case 26:
        case 27:
            return true;
        case 18:
        case 28:
            return dragged;
        default:
            return false;
    }
}

void Zavrosk::keyWasPressed(int32_t keyCode, int32_t gameAction) {
    keyCode = translateKey(keyCode);
    // The first key after an interruption is swallowed wherever it lands,
    // the start-up screens included, so it cannot wait for a later screen.
    if (m_phoneCallReceived) {
        m_phoneCallReceived = false;
        return;
    }
    if (m_doStartUpScreens) {
        m_keyPressedDuringStartupScreen = true;
        return;
    }
    FlightModel& f = m_flight;
    // While a change of state is pending, the key is dropped, since it was meant for a state that
    // is about to go.
    if (f.nextGameState() != f.gameState()) return;
    const int32_t key = f.getLogicalKey(keyCode, gameAction);
    switch (f.gameState()) {
        case FlightModel::GAME_STATE_MENU:
            // On a text screen the action key means page down until the last page is shown. With
            // three pages, two presses turn pages and the third one is the OK.
            if (key != FlightModel::KEY_ACTION) {
                m_menuLogic->keyWasPressed(keyCode, gameAction);
            } else if (onMenuTextScreen() && !MenuDraw::isLastPage()) {
                m_menuLogic->keyWasPressed(MenuLogic::KEY_CODE_MENU_DOWN, lcdui::Canvas::DOWN);
            } else {
                // The ending screens' last page waits for OK, which the
                // keyboard can only give as the action key.
                m_menuActionPressed = true;
            }
            return;
        case FlightModel::GAME_STATE_PORTFOLIO:
            if (key == FlightModel::KEY_ACTION) {
                // Pages down like the Down key, but also arms the OK that lets the book close; a
                // plain Down does not arm it.
                m_scrapbookFlow.pageDown(true);
            } else if (key == FlightModel::KEY_UP) {
                m_scrapbookFlow.pageUp();
            } else if (key == FlightModel::KEY_DOWN) {
                m_scrapbookFlow.pageDown(false);
            }
            return;
        default:
            f.keyWasPressed(keyCode, gameAction);
            return;
    }
}

void Zavrosk::keyWasReleased(int32_t keyCode, int32_t gameAction) {
    if (m_phoneCallReceived) return;
    // The flight was given the translated code at the press, so its release is translated as well:
    // V arrives as '#' both times.
    if (gameState() == FlightModel::GAME_STATE_MENU)
        m_menuLogic->keyWasReleased(keyCode, gameAction);
    else
        m_flight.keyWasReleased(translateKey(keyCode), gameAction);
}

void Zavrosk::keyWasRepeated(int32_t keyCode, int32_t gameAction) {
    // Repeats drive the menu only. Elsewhere a held key does nothing more than end the wait of an
    // interruption.
    if (gameState() == FlightModel::GAME_STATE_MENU)
        m_menuLogic->keyWasRepeated(keyCode, gameAction);
    else
        m_phoneCallReceived = false;
}

void Zavrosk::pointerWasPressed(int32_t x, int32_t y) {
    if (m_doStartUpScreens) {
        m_keyPressedDuringStartupScreen = true;
        return;
    }
    const int32_t screen = DataStorage::sm_currentScreen;
    const int32_t s = gameState();
    // The start-up screens and the menu are dealt with before the game's own areas, because
    // whatever is not caught on the way down counts as fire.
    if (s == FlightModel::GAME_STATE_MENU && onPointerScreen(false)) {
        const int32_t hit = MenuDraw::getPointerEvent(x, y);
        if (hit == MenuDraw::TOUCH_SCREEN_SCROLL_UP) {
            keyWasPressed(1, m_canvas->getGameAction(1));
        } else if (hit == MenuDraw::TOUCH_SCREEN_SCROLL_DOWN) {
            keyWasPressed(6, m_canvas->getGameAction(6));
        } else if (hit >= 0 && hit == DataStorage::sm_selectedItem) {
            // A press on the row that is already selected confirms it, while a press on another
            // row only selects it. With row 2 selected, the first press on row 4 moves the
            // selection and the second one acts.
            keyWasPressed(POINTER_KEY_CODE, lcdui::Canvas::FIRE);
        } else if (hit >= 0) {
            DataStorage::sm_selectedItem = hit;
            MenuDraw::updateMenuScreen(0);
            DataStorage::sm_menuUpdated = true;
        }
        // A press beside the rows ends here and is not taken for fire, so it cannot confirm the
        // selected row by accident.
        return;
    }
    if (s == FlightModel::GAME_STATE_PORTFOLIO &&
        (screen == DataStorage::PORTFOLIO_SCR || screen == DataStorage::PORTFOLIO2_SCR ||
         screen == DataStorage::PORTFOLIO3_SCR)) {
        m_scrapbookFlow.pointerPressed(x, y, sm_screenWidth, sm_screenHeight);
        return;
    }
    // The arrows go to the flight directly, as this state belongs to it and not to the menu. A
    // press anywhere else on the text goes on to the fire key below.
    if (s == FlightModel::GAME_STATE_INSTRUCTIONS) {
        const int32_t hit = MenuDraw::getPointerEvent(x, y);
        if (hit == MenuDraw::TOUCH_SCREEN_SCROLL_UP) {
            m_flight.keyWasPressed(1, FlightModel::GAME_ACTION_UP);
            return;
        }
        if (hit == MenuDraw::TOUCH_SCREEN_SCROLL_DOWN) {
            m_flight.keyWasPressed(6, FlightModel::GAME_ACTION_DOWN);
            return;
        }
    }
    // Elsewhere the whole screen works as one fire button.
    keyWasPressed(POINTER_KEY_CODE, lcdui::Canvas::FIRE);
}

void Zavrosk::pointerWasReleased(int32_t, int32_t) {
    if (m_doStartUpScreens) return;
    // Sent for any press after the start-up screens, even one that only moved a selection or
    // turned a page, so a fire press does not stay held.
    keyWasReleased(POINTER_KEY_CODE, lcdui::Canvas::FIRE);
}

void Zavrosk::pointerWasDragged(int32_t, int32_t x, int32_t y) {
    if (m_doStartUpScreens || gameState() != FlightModel::GAME_STATE_MENU || !onPointerScreen(true))
        return;
    const int32_t hit = MenuDraw::getPointerEvent(x, y);
    // A drag moves the selection but does not confirm it. Staying on the same row changes nothing,
    // so the menu is not laid out again for every small movement.
    if (hit >= 0 && hit != DataStorage::sm_selectedItem) {
        DataStorage::sm_selectedItem = hit;
        MenuDraw::updateMenuScreen(0);
        DataStorage::sm_menuUpdated = true;
    }
}

void Zavrosk::doCommandAction(const std::shared_ptr<Command>& c) {
    const int32_t s = gameState();
    // Commands are ignored while something loads or a change of state is pending, because they
    // would act on a screen that is being replaced.
    if (s == FlightModel::GAME_STATE_LOADING || s == FlightModel::GAME_STATE_PORTFOLIO_LOADING ||
        m_flight.nextGameState() != s || !c)
        return;
    m_lastCommand = c;
    if (c == m_yesCommand || c == m_okCommand) {
        menuActionPressed();
    } else if (c == m_noCommand || c == m_backCommand) {
        menuBackPressed();
    } else if (c == m_selectCommand) {
        // Unlike OK and Yes, which act at once, Select waits for the next pass of logicUpdate in
        // the menu state.
        m_menuActionPressed = true;
    } else if (c == m_menuCommand) {
        m_flight.stopFlapping();
        const bool flying =
            s == FlightModel::GAME_STATE_SHOOT_ANGLE || s == FlightModel::GAME_STATE_FLIGHT ||
            s == FlightModel::GAME_STATE_SNAPSHOT || s == FlightModel::GAME_STATE_LANDING;
        const int32_t screen = DataStorage::sm_currentScreen;
        const bool highScoreScreen = screen == DataStorage::HIGHSCORE_RESULT_SCR ||
                                     screen == DataStorage::HIGHSCORE_TOTAL_RESULT_SCR ||
                                     screen == DataStorage::HIGHSCORE_AFTER_FLIGHT_SCR;
        // Menu has three outcomes: a replay in the air stops at its results, a high-score screen
        // shown in the menu state leads to the tables, and anything else goes back to the menu
        // with its open text box remembered.
        if (m_flight.m_replay && flying) {
            stopReplayToResults();
        } else if (s == FlightModel::GAME_STATE_MENU && highScoreScreen) {
            // Leaving the high-score level shows where its scores stand.
            m_nextMode = MODE_GOTO_HIGHSCORE;
            MenuDraw::removeScreen();
        } else {
            rememberTextBox();
            m_nextMode = MODE_CHANGE_BACK;
        }
    }
}

// m_replay is not touched here. ResultScreens reads it to avoid recording the same turn a second
// time, so it must still be set when the result screen is built.
void Zavrosk::stopReplayToResults() {
    DataStorage::setState(DataStorage::CONTINUE, DataStorage::HIDDEN_STATE);
    setState(FlightModel::GAME_STATE_NONE);
    resultScreen(m_flight.mission() == FlightModel::HIGHSCORE_LEVEL ? 2 : 1);
}

// ---- text boxes of the flight ----

void Zavrosk::openTextBox(const TextBoxRequest& box) {
    m_textBoxes.open(box);
}

void Zavrosk::removeTextBox() {
    m_textBoxes.remove();
}

void Zavrosk::rememberTextBox() {
    // Looks at the next state, not the current one, so a box whose state has been requested but
    // not yet entered is remembered too.
    const int32_t s = m_flight.nextGameState();
    m_textBoxes.remember(s == FlightModel::GAME_STATE_INSTRUCTIONS ||
                         s == FlightModel::GAME_STATE_ANALYSIS ||
                         s == FlightModel::GAME_STATE_SMART_HELPER);
}

// ---- results and the career ----

void Zavrosk::flightFinished() {
    FlightModel& f = m_flight;
    const int32_t mission = f.mission();
    // The collections go back first, because the high-score comment below reads them from the
    // career and saveState writes the career.
    m_career.m_portfolioStuntsCollected = f.m_portfolioStuntsCollected;
    m_career.m_highscoreStuntsCollected = f.m_highscoreStuntsCollected;
    const int32_t total = f.m_score.m_totalScore;
    std::u16string body;
    // The rating picks one of four comments and one of the rating pictures, so it has to lie
    // between 0 and 3.
    int32_t rating = Career::rating(mission, total, f.m_missionCompleted);
    // Withdraws the wish of an earlier flight; the career branch below may make it again.
    m_scrapbookFlow.openAfterResults(false);
    if (mission == FlightModel::HIGHSCORE_LEVEL) {
        static constexpr int32_t COMMENTS[4] = {
            TextIDs::TID_HIGHSCORE_FLIGHT_COMMENT_1, TextIDs::TID_HIGHSCORE_FLIGHT_COMMENT_2,
            TextIDs::TID_HIGHSCORE_FLIGHT_COMMENT_3, TextIDs::TID_HIGHSCORE_FLIGHT_COMMENT_4};
        // Without this stunt the fifth comment is shown whatever the rating was.
        body = m_career.m_highscoreStuntsCollected[SHOWN_STUNT_BALLOON]
                   ? text(COMMENTS[rating])
                   : text(TextIDs::TID_HIGHSCORE_FLIGHT_COMMENT_5);
        // Scores flown with the cheat are not handed in, and the flag then tells modeUpdate that
        // there is no result to show.
        if (!f.m_keys.m_cheatON) {
            m_highScoreManager->onGameOver(0, {total}, std::u16string());
            m_highScoreHandedIn = true;
        }
    } else {
        static constexpr int32_t COMMENTS[4] = {
            TextIDs::TID_FLIGHT_COMMENT_1, TextIDs::TID_FLIGHT_COMMENT_2,
            TextIDs::TID_FLIGHT_COMMENT_3, TextIDs::TID_FLIGHT_COMMENT_4};
        body = text(COMMENTS[rating]);
        // careerFlightFinished can open a level, so whether this mission was the newest one is
        // settled before it is called.
        const bool newest = m_career.m_lastOpenLevel == mission;
        if (!f.m_missionCompleted) {
            body += u"\\n" + text(TextIDs::TID_FLIGHT_EXTRA_COMMENT_NEGATIVE);
        } else {
            body += u"\\n" + text(TextIDs::TID_FLIGHT_EXTRA_COMMENT);
            // The line about a next level needs a completed mission that was the newest and is
            // below 11: mission 10 can get it, mission 11 cannot.
            if (newest && mission < 11)
                body += u"\\n" + text(TextIDs::TID_FLIGHT_EXTRA_COMMENT_NEXT_LEVEL);
            m_music.playJingle(ResourceIDs::RID_SND_MUSIC_LEVEL_COMPLETE);
        }
        const Career::FlightOutcome outcome =
            m_career.careerFlightFinished(mission, total, f.m_missionCompleted);
        // The scrapbook opens by itself after the results when the career level rose, or when
        // mission 1 opened a level.
        if (outcome.careerLevelRose || (outcome.levelOpened && mission == 1))
            m_scrapbookFlow.openAfterResults(true);
        saveState();
    }
    // The rating pictures need consecutive resource ids: a rating of 2 takes the id two above the
    // first, just as it takes the third comment.
    m_currentHurtImage = ResourceIDs::RID_GFX_DAMAGED_PLAYER_1 + rating;
    m_frame.setRatingPicture(m_currentHurtImage);
    const int32_t imageWidth = m_frame.pictures().width(m_currentHurtImage);
    TextBoxRequest box;
    // The box starts to the right of the picture and ends 45 before the screen's right edge,
    // whatever the picture's width. On a screen 640 wide with a picture of 100, x is 190 and the
    // width is 405, which ends at 595. Above and below, 90 stay free.
    box.x = 90 + imageWidth;
    box.y = 90;
    box.width = sm_screenWidth - 135 - imageWidth;
    box.height = sm_screenHeight - 180;
    m_textBoxes.openAnalysis(box, body);
    // Presses counted during the flight must not carry over to the analysis box.
    f.m_keys.clearCounts();
}

void Zavrosk::stuntPhotographed() {
    // Kept at once: a flight left with Menu or by quitting keeps its photos.
    m_career.m_portfolioStuntsCollected = m_flight.m_portfolioStuntsCollected;
    m_career.m_highscoreStuntsCollected = m_flight.m_highscoreStuntsCollected;
    saveState();
}

void Zavrosk::flightModeFinished() {
    DataStorage::setState(DataStorage::CONTINUE, DataStorage::HIDDEN_STATE);
    // With Continue hidden there is no flight to return to, so the text box remembered for it goes
    // too.
    m_textBoxes.forget();
    setState(FlightModel::GAME_STATE_NONE);
    // Type 2 is the high-score result and 1 the career result; the summary, type 3, is not chosen
    // here.
    resultScreen(m_flight.mission() == FlightModel::HIGHSCORE_LEVEL ? 2 : 1);
}

// The result screens and the scrapbook flow hold this class only as ScreenServices. These forwards
// are how their calls reach the routing, which is itself built with references to both.
void Zavrosk::showTextScreen(int32_t screen, int32_t title, const std::u16string& body) {
    m_routing.showTextScreen(screen, title, body);
}

void Zavrosk::showSelectionFrame() {
    m_routing.showSelectionFrame();
}

void Zavrosk::afterFlightScreen(int32_t type) {
    m_routing.afterFlightScreen(type);
}

void Zavrosk::showEndingPicture(int32_t picture) {
    m_frame.setEndingPicture(picture);
}

// ---- painting ----

void Zavrosk::doDraw(Graphics& g, bool) {
    // The counts are passed on before drawing, so a loading frame shows the steps taken up to now.
    m_frame.setLoadingProgress(m_loadingCount, m_maxLoadingCount);
    m_frame.doDraw(g, m_flight);
    // The photo's steps wait until a frame of each has been shown.
    if (m_flight.gameState() == FlightModel::GAME_STATE_SNAPSHOT)
        m_flight.m_snapShot.framePainted();
}

}  // namespace game
