/*
 * Drives the application as a loop on one game thread. A pass hands out queued input and pause or
 * resume requests, measures the frame, asks getCurrentMode who is in charge, updates that mode and
 * repaints. While the start-up screens run there is no current mode, and input and drawing go to
 * the start-up handlers instead. startApp must run prepareFirstStart before the thread exists;
 * later calls only post a resume. m_exitApplication ends the loop from either side, after which
 * runExitPath saves and cleans up, while destroyApp waits for the thread through m_threadLock and
 * m_threadFinished.
 */
#include "toolkit/GameMIDlet.h"

#include <algorithm>
#include <chrono>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "base/ThreadEntry.h"
#include "emulator/profile/desktop/QBEmuUtils.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "toolkit/DataStorage.h"
#include "toolkit/DeviceFactory.h"
#include "toolkit/FrameClock.h"
#include "toolkit/KelvoHighScoreManager.h"
#include "toolkit/KelvoSound.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/PCCanvas.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace toolkit {

using lcdui::Command;
using lcdui::Graphics;

namespace {

constexpr int32_t LOADING_BAR_STEPS = 12;
constexpr int32_t LOADING_BAR_SLEEP_MS = 30;
// Red, green and blue packed one byte each: 197, 42 and 153 give 0xC52A99.
constexpr int32_t LOADING_BAR_COLOR = (197 << 16) | (42 << 8) | 153;

// One exit step; a failure of one step does not keep the others from running.
template <typename Step>
void guarded(Step&& step) {
    try {
        step();
    } catch (const base::ThreadExit&) {
        // Not treated as a failed step: it passes on to runExitPath, which then drops the steps
        // that are left.
        throw;
    } catch (const base::Exception& e) {
        base::ConsoleOutput::out().writeLine(std::string(e.name()) + ": " + e.getMessage());
    } catch (const std::exception& e) {
        base::ConsoleOutput::out().writeLine(e.what());
    }
}

}  // namespace

GameMIDlet::GameMIDlet() {
    // A failure here reaches the host, which ends the process; nothing may
    // keep pointing at the half-built application meanwhile.
    try {
        // Must come before resetTimer, which reads m_clock. A clock placed in sm_frameClock takes
        // precedence over the system one.
        m_clock = sm_frameClock ? sm_frameClock : FrameClock::system();
        sm_gameMidlet = this;
        resetTimer();
        m_pcCanvas = DeviceFactory::getCanvas();
        m_canvas = m_pcCanvas.get();
        sm_screenWidth = m_canvas->getWidth();
        sm_screenHeight = m_canvas->getHeight();
        // MenuDraw keeps its own copy of the size, filled in here before MenuDraw::initialize is
        // called.
        MenuDraw::sm_screenWidth = sm_screenWidth;
        MenuDraw::sm_screenHeight = sm_screenHeight;
        m_sound = DeviceFactory::getSound();
        // Sound stays off until answerSoundQuery gets a yes, so nothing is heard before the player
        // has chosen.
        m_sound->setSound(false);
        m_menuLogic = std::make_unique<MenuLogic>(*m_canvas);
        Resource::initialize();
        MenuDraw::initialize(m_menuLogic->getColorScheme());
        DataStorage::setState(DataStorage::DEBUG_ID, DataStorage::HIDDEN_STATE);
        m_highScoreManager = DeviceFactory::getHighScoreManager();
        // setupHighScoreManager calls a hook of the game class, which does not
        // exist yet while this constructor runs: it waits for the first start.
        DataStorage::setState(DataStorage::SEND_SCORES, DataStorage::HIDDEN_STATE);
        DataStorage::setState(DataStorage::MOREGAMES, DataStorage::NORMAL_STATE);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the global
        // pointers have to be cleared by hand here.
        forget();
        throw;
    }
}

void GameMIDlet::forget() {
    GameMIDlet* self = this;
    // Clears the pointer only if it still names this object; an application that has taken over in
    // the meantime keeps its place. The exchange overwrites its first argument on failure, hence
    // the local copies.
    sm_gameMidlet.compare_exchange_strong(self, nullptr);
    midlet::MIDlet* application = this;
    currentMIDlet.compare_exchange_strong(application, nullptr);
}

GameMIDlet::~GameMIDlet() {
    // The game class is already gone at this point, so this call reaches the version in this
    // class. It stops the thread and joins or detaches it; destroying a std::thread that is still
    // joinable would end the process.
    destroyApp(true);
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        // Only the game thread itself can still hold it.
        if (m_mainLoop.joinable()) m_mainLoop.detach();
    }
    forget();
}

// --- life cycle ----------------------------------------------------------------

void GameMIDlet::prepareFirstStart() {
    // The base constructor made this the current application before the game
    // class was built; the host's window thread, which calls it, sees it
    // whole only through a store made after construction.
    midlet::MIDlet* self = this;
    // Replaces the pointer with the same value: only the act of storing matters. If another
    // application is current, the exchange fails and changes nothing.
    currentMIDlet.compare_exchange_strong(self, this);
    m_highScoreManager->setupHighScoreManager(*this, *m_menuLogic, *m_canvas);
    // Makes getCurrentMode return null, which sends the passes to updateStartUpScreens until the
    // title screen is done.
    m_doStartUpScreens = true;
    appStarting();
    loadState();
    m_canvas->setOwner(this);
    m_canvas->setVisible(true);
    // Set last: if a hook above throws, the next startApp goes through the first start again
    // instead of posting a resume to a thread that was never started.
    m_appStarted = true;
}

void GameMIDlet::startApp() {
    if (m_appStarted) {
        m_lifecycle.post([this] { resumeApp(); });
        return;
    }
    prepareFirstStart();
    // Held until m_mainLoop is assigned. Even a game thread that ends at once has to wait for this
    // lock in threadMain before it can report itself finished.
    std::lock_guard<std::mutex> guard(m_threadLock);
    m_mainLoop = base::ThreadEntry::start("game thread", [this] { threadMain(); });
}

void GameMIDlet::pauseApp() {
    m_lifecycle.post([this] { pauseNow(); });
}

// Runs on the game thread from runPass. From then on the passes still dispatch input and lifecycle
// requests, which is how the resume gets through, but skip the timer, the updates and the repaint.
void GameMIDlet::pauseNow() {
    m_sound->stopAllSounds();
    m_appPaused = true;
    appPausing();
}

void GameMIDlet::resumeApp() {
    // A repeated start without a pause before it also ends up here and must change nothing.
    if (!m_appPaused) return;
    // During the start-up screens the game has not begun to play, so its hook is left out and only
    // the menu screen is refreshed below.
    if (m_currentStartUpScreen == NO_START_UP_SCREEN) appResuming();
    DataStorage::sm_menuUpdated = true;
    // Keeps the pause out of the game's time. Without it, a pause of 50 seconds would add 50000 to
    // m_realTimeSinceStartOfMode in the next updateTimer.
    m_previousTime = m_clock->nowMillis();
    m_appPaused = false;
    if (m_currentStartUpScreen != NO_START_UP_SCREEN) MenuDraw::updateMenuScreen(0);
}

bool GameMIDlet::waitForGameThread(int32_t millis) {
    std::unique_lock<std::mutex> lock(m_threadLock);
    // The predicate covers a thread that finished before the wait began as well as spurious
    // wake-ups. The result is false only when the time runs out first.
    return m_threadEnded.wait_for(lock, std::chrono::milliseconds(millis),
                                  [this] { return m_threadFinished; });
}

bool GameMIDlet::gameThreadFinished() {
    std::lock_guard<std::mutex> guard(m_threadLock);
    return m_threadFinished;
}

void GameMIDlet::destroyApp(bool) {
    // The first flag ends the loop after the current pass; the second keeps runExitPath from
    // calling notifyDestroyed for an end the host itself asked for.
    m_exitApplication = true;
    m_beingDestroyed = true;
    // A second call, such as the destructor's after the host's, gets an empty thread and returns
    // without waiting.
    std::thread loop = takeGameThread();
    if (!loop.joinable()) return;
    // The game thread may be waiting for this very thread to present a
    // frame; the process ends soon after anyway, so the wait is bounded.
    if (waitForGameThread(DESTROY_WAIT_MS))
        loop.join();
    else
        loop.detach();
}

std::thread GameMIDlet::takeGameThread() {
    std::lock_guard<std::mutex> guard(m_threadLock);
    // A thread cannot join itself, so the game thread gets nothing and its handle stays in
    // m_mainLoop for the destructor to detach.
    if (!m_mainLoop.joinable() || m_mainLoop.get_id() == std::this_thread::get_id()) return {};
    return std::move(m_mainLoop);
}

bool GameMIDlet::hasGameThread() {
    std::lock_guard<std::mutex> guard(m_threadLock);
    // False as soon as destroyApp has taken the handle, even if the thread is still running;
    // gameThreadFinished answers that question.
    return m_mainLoop.joinable();
}

// --- main loop ---------------------------------------------------------------

void GameMIDlet::resetTimer() {
    // Starts the average as if eight frames of 40 ms had just passed: the sum is 320 and 320 >> 3
    // is 40. m_cumulativeDeltaTime must stay the sum of the table, since updateTimer only corrects
    // it by the difference.
    m_realTimeSinceStartOfMode = 0;
    m_previousTime = m_clock->nowMillis();
    m_currentDeltaTimeTableIndex = 0;
    m_deltaTimeTable.fill(INITIAL_DELTA_TIME);
    m_cumulativeDeltaTime = INITIAL_DELTA_TIME * DELTA_AVG_FRAME_COUNT;
}

int32_t GameMIDlet::updateTimer() {
    const int64_t now = m_clock->nowMillis();
    // The clock is monotonic; a step backwards (a clock seam in tests) counts as 0.
    const int32_t raw = std::max<int32_t>(0, static_cast<int32_t>(now - m_previousTime));
    // The time in the mode takes the full step, while the average takes the clamped one. A stall
    // of 2000 ms adds 2000 here but only 500 to the table.
    m_realTimeSinceStartOfMode += raw;
    m_previousTime = now;
    const int32_t clamped = raw > MAX_DELTA_TIME ? MAX_DELTA_TIME : raw;
    auto& slot = m_deltaTimeTable[static_cast<size_t>(m_currentDeltaTimeTableIndex)];
    // Swaps the oldest frame for the newest without adding up the table again. After a reset, a
    // frame of 56 ms gives 320 - 40 + 56 = 336, and the result is 336 >> 3 = 42.
    m_cumulativeDeltaTime = m_cumulativeDeltaTime - slot + clamped;
    slot = clamped;
    // The mask wraps 7 back to 0 and works only while the frame count is a power of two; the shift
    // below must match that count.
    m_currentDeltaTimeTableIndex = (m_currentDeltaTimeTableIndex + 1) & (DELTA_AVG_FRAME_COUNT - 1);
    return m_cumulativeDeltaTime >> DELTA_AVG_FRAME_COUNT_SHIFT;
}

// More than a query: EXIT_MODE also raises m_exitApplication. A value not listed here keeps the
// mode that is already current.
Mode* GameMIDlet::getCurrentMode() {
    if (m_doStartUpScreens) return nullptr;
    switch (DataStorage::sm_currentMode) {
        case DataStorage::MENU_MODE:
            return m_menuLogic.get();
        case DataStorage::GAME_MODE:
            return this;
        case DataStorage::HIGHSCORE_MODE:
            return m_highScoreManager.get();
        case DataStorage::EXIT_MODE:
            m_exitApplication = true;
            return nullptr;
        default:
            return m_currentMode;
    }
}

void GameMIDlet::runPass() {
    // Input goes to the mode the previous pass left in m_currentMode, as the new choice is made
    // only further down.
    m_pcCanvas->dispatchQueuedInput();
    m_lifecycle.dispatch();
    if (m_appPaused || m_exitApplication) return;
    const int32_t deltaTime = updateTimer();
    m_currentMode = getCurrentMode();
    if (!m_currentMode) {
        if (m_doStartUpScreens) {
            const bool repaint = updateStartUpScreens(deltaTime, m_realTimeSinceStartOfMode);
            // The update may have asked for the exit or a pause, so both flags are checked again
            // before painting.
            if (repaint && !m_exitApplication && !m_appPaused) doRepaint();
        }
        return;
    }
    m_currentMode->modeUpdate();
    // modeUpdate may have changed DataStorage::sm_currentMode, so the mode is asked for again and
    // a switch takes effect within this same pass.
    Mode* next = getCurrentMode();
    if (next != m_currentMode) {
        if (next) {
            next->modeActivated();
            // Comes after modeActivated, so the time spent activating is not charged to the new
            // mode. Its first logicUpdate gets a mode time of 0, but the deltaTime measured before
            // the switch.
            resetTimer();
        }
        m_currentMode = next;
    } else if (next == m_menuLogic.get()) {
        updateSettings();
    }
    if (m_exitApplication || m_appPaused || !m_currentMode) return;
    if (m_currentMode != this) updateMenuBackGround(deltaTime, m_realTimeSinceStartOfMode);
    m_currentMode->logicUpdate(deltaTime, m_realTimeSinceStartOfMode);
    doRepaint();
}

void GameMIDlet::relaxThread() {
    // This pause comes on top of the work of the pass, so the loop makes at most about 30 passes a
    // second (1000 / 33).
    m_clock->sleepMillis(RELAX_TIME);
}

void GameMIDlet::run() {
    try {
        while (!m_exitApplication) {
            runPass();
            relaxThread();
        }
    } catch (const base::ThreadExit&) {
        return;  // the host is ending the process during a repaint
    } catch (const base::Exception& e) {
        base::ConsoleOutput::out().writeLine(std::string("GameMIDlet::run() catch-all: ") +
                                             e.name() + ": " + e.getMessage());
    } catch (const std::exception& e) {
        base::ConsoleOutput::out().writeLine(std::string("GameMIDlet::run() catch-all: ") +
                                             e.what());
    }
    // After a failure too: a window that freezes with nothing saved and a
    // process that never ends are worse than an exit path that runs early.
    m_exitApplication = true;
    // Not reached after a ThreadExit, which returns above without saving.
    runExitPath();
}

void GameMIDlet::runExitPath() {
    try {
        // The player has left: the window goes now, not after the saves.
        guarded([] { desktop::QBEmuUtils::hideWindow(); });
        guarded([this] { m_sound->stopAllSounds(); });
        // Saving and the closing hooks come before cleanUp, which frees the resources;
        // notifyDestroyed comes last, when nothing is left to do.
        guarded([this] { saveState(); });
        guarded([this] { appClosing(); });
        guarded([this] { m_highScoreManager->onExitingGame(); });
        if (!m_cleanUpDone) guarded([this] { cleanUp(); });
        if (!m_beingDestroyed) notifyDestroyed();
    } catch (const base::ThreadExit&) {
    }
}

void GameMIDlet::cleanUp() {
    // Raised before the work, so a doCleanUp that fails is not tried again by runExitPath.
    m_cleanUpDone = true;
    guarded([this] { doCleanUp(); });
    guarded([] { Resource::freeResources(); });
}

void GameMIDlet::threadMain() {
    try {
        run();
    } catch (...) {
        // Nothing may leave a std::thread; run() reports its own failures.
    }
    // The flag changes under the lock, so waitForGameThread cannot miss the notification between
    // testing its predicate and going to sleep.
    std::lock_guard<std::mutex> guard(m_threadLock);
    m_threadFinished = true;
    m_threadEnded.notify_all();
}

// --- start-up screens -----------------------------------------------------------

void GameMIDlet::loadStartUpScreens() {
    loadSplashAndTitle();
}

void GameMIDlet::freeStartUpScreens() {
    freeSplashAndTitle();
}

void GameMIDlet::buildSoundQuery() {
    // Kept as members because answerSoundQuery recognises the answer by comparing pointers, not
    // labels.
    m_positiveSoftkey = std::make_shared<Command>(text(TextIDs::TID_GEN_YES), Command::OK, 1);
    m_negativeSoftkey = std::make_shared<Command>(text(TextIDs::TID_GEN_NO), Command::CANCEL, 1);
    m_canvas->setSoftkey(m_positiveSoftkey, nullptr);
    m_canvas->setSoftkey(m_negativeSoftkey, nullptr);
    std::shared_ptr<lcdui::Image> icon;
    // The icon stays null when the resource is absent, and the query is then set up without one.
    if (auto bytes = Resource::getResourceBytes(ResourceIDs::RID_GFX_SOUND_QUERY))
        icon = lcdui::Image::createImage(*bytes, 0, int32_t(bytes->size()));
    MenuDraw::setTextScreen(icon, std::u16string(), MenuDraw::ALIGN_CENTER, 0, 0, sm_screenWidth,
                            sm_screenHeight);
    MenuDraw::setText(text(TextIDs::TID_GEN_SOUND_QUERY));
    m_soundQueryScreenSet = true;
}

void GameMIDlet::answerSoundQuery() {
    const auto pressed = m_pressedStartUpScreenSoftkey;
    // A command that is neither key leaves the sound setting alone, yet the query still closes and
    // the next screen follows.
    if (pressed == m_positiveSoftkey) {
        DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_ON);
        m_sound->setSound(true);
    } else if (pressed == m_negativeSoftkey) {
        DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_OFF);
        m_sound->setSound(false);
    }
    MenuDraw::removeScreen();
    DataStorage::sm_menuUpdated = true;
    // The keys must be taken off the canvas before the pointers that identify them are dropped
    // below.
    m_canvas->removeSoftkey(m_positiveSoftkey);
    m_canvas->removeSoftkey(m_negativeSoftkey);
    m_currentStartUpScreen = SPLASH_OR_TITLE_SCREEN;
    m_positiveSoftkey = m_negativeSoftkey = nullptr;
    m_pressedStartUpScreenSoftkey = nullptr;
}

// Moves through the start-up states: none, sound query, splash or title, then none again with
// m_doStartUpScreens off. The result tells runPass whether to repaint.
bool GameMIDlet::updateStartUpScreens(int32_t deltaTime, int32_t timeInMode) {
    MenuDraw::updateMenuScreen(0);
    switch (m_currentStartUpScreen) {
        case NO_START_UP_SCREEN:
            loadStartUpScreens();
            m_currentStartUpScreen = SOUND_QUERY_SCREEN;
            // Goes only one level deep, because the state is now SOUND_QUERY_SCREEN; the query is
            // therefore built in the very first pass.
            return updateStartUpScreens(deltaTime, timeInMode);
        case SOUND_QUERY_SCREEN:
            if (!m_soundQueryScreenSet) {
                buildSoundQuery();
                return true;
            }
            // No answer yet: the query stays up and is repainted each pass until a key, softkey or
            // pointer handler stores a press.
            if (!m_pressedStartUpScreenSoftkey) {
                DataStorage::sm_menuUpdated = true;
                return true;
            }
            answerSoundQuery();
            return true;
        case SPLASH_OR_TITLE_SCREEN:
            if (!updateSplashAndTitle(deltaTime, timeInMode)) {
                freeStartUpScreens();
                m_currentStartUpScreen = NO_START_UP_SCREEN;
                // With this off, getCurrentMode follows sm_currentMode, so the next pass finds the
                // menu. Returning false skips the repaint in between.
                m_doStartUpScreens = false;
                DataStorage::sm_currentMode = DataStorage::MENU_MODE;
                return false;
            }
            return true;
        default:
            return true;
    }
}

void GameMIDlet::drawStartUpScreens(Graphics& g) {
    if (m_currentStartUpScreen == SOUND_QUERY_SCREEN)
        MenuDraw::doDraw(g);
    else if (m_currentStartUpScreen == SPLASH_OR_TITLE_SCREEN)
        drawSplashAndTitle(g);
}

// --- painting -------------------------------------------------------------------

void GameMIDlet::doRepaint() {
    // draw paints only while this flag is up, so a paint request from elsewhere has no effect. It
    // is lowered on the failure path too, or later stray paints would get through.
    m_okToPaint = true;
    try {
        m_pcCanvas->repaint();
    } catch (...) {
        m_okToPaint = false;
        throw;
    }
    m_okToPaint = false;
}

void GameMIDlet::doForceRepaint() {
    // draw passes this flag on to the mode's doDraw, so it has to be lowered again even when the
    // repaint throws.
    m_useForcePaint = true;
    try {
        doRepaint();
    } catch (...) {
        m_useForcePaint = false;
        throw;
    }
    m_useForcePaint = false;
}

void GameMIDlet::draw(Graphics& g) {
    if (!m_okToPaint) return;
    if (!m_currentMode) {
        if (m_doStartUpScreens) drawStartUpScreens(g);
        return;
    }
    // Only modes other than the game have the menu background, and it is redrawn only when the
    // menu is marked as changed.
    if (m_currentMode != this && DataStorage::sm_menuUpdated) drawMenuBackGround(g);
    m_currentMode->doDraw(g, m_useForcePaint);
}

// --- input (on the game thread, from the canvas's queue) --------------------------

void GameMIDlet::keyPressed(int32_t keyCode) {
    const int32_t action = m_canvas->getGameAction(keyCode);
    if (m_currentMode) {
        m_currentMode->keyWasPressed(keyCode, action);
    } else if (m_doStartUpScreens) {
        startUpScreenKeyWasPressed(keyCode, action);
    }
}

void GameMIDlet::startUpScreenKeyWasPressed(int32_t keyCode, int32_t action) {
    if (m_currentStartUpScreen == SOUND_QUERY_SCREEN) {
        // A pointer press reported as a key, or FIRE, counts as yes; a no can come only through
        // commandAction.
        if (keyCode == POINTER_KEY_CODE || action == lcdui::Canvas::FIRE) pressPositiveSoftkey();
    } else if (m_currentStartUpScreen == SPLASH_OR_TITLE_SCREEN) {
        keyWasPressed(keyCode, action);
    }
}

void GameMIDlet::keyReleased(int32_t keyCode) {
    // Without a current mode, that is during the start-up screens, releases and repeats are
    // dropped.
    if (m_currentMode) m_currentMode->keyWasReleased(keyCode, m_canvas->getGameAction(keyCode));
}

void GameMIDlet::keyRepeated(int32_t keyCode) {
    if (m_currentMode) m_currentMode->keyWasRepeated(keyCode, m_canvas->getGameAction(keyCode));
}

void GameMIDlet::commandAction(const std::shared_ptr<Command>& c) {
    if (m_currentMode) {
        m_currentMode->doCommandAction(c);
        return;
    }
    if (!m_doStartUpScreens) return;
    // Only noted here; the sound query acts on it in the next updateStartUpScreens.
    m_pressedStartUpScreenSoftkey = c;
    if (m_currentStartUpScreen == SPLASH_OR_TITLE_SCREEN) {
        doCommandAction(c);
        // On the splash or title screen a softkey also arrives as a FIRE press, so a game class
        // that handles only keys there still reacts to it.
        keyWasPressed(POINTER_KEY_CODE, lcdui::Canvas::FIRE);
    }
}

void GameMIDlet::pointerPressed(int32_t x, int32_t y) {
    if (m_currentMode) {
        m_currentMode->pointerWasPressed(x, y);
        return;
    }
    if (!m_doStartUpScreens) return;
    if (m_currentStartUpScreen != MULTI_LANG_QUERY_SCREEN &&
        m_currentStartUpScreen != SOUND_QUERY_SCREEN) {
        const int32_t action = m_canvas->getGameAction(POINTER_KEY_CODE);
        if (m_currentStartUpScreen == SPLASH_OR_TITLE_SCREEN)
            keyWasPressed(POINTER_KEY_CODE, action);
        return;
    }
    if (m_currentStartUpScreen != SOUND_QUERY_SCREEN) return;
    const int32_t hit = MenuDraw::getPointerEvent(x, y);
    switch (hit) {
        case MenuDraw::TOUCH_SCREEN_NO_EVENT:
        case MenuDraw::TOUCH_SCREEN_CLOSE_TEXT_BOX:
            return;
        case MenuDraw::TOUCH_SCREEN_SCROLL_DOWN:
            if (m_canvas->getGameAction(lcdui::Canvas::DOWN) == lcdui::Canvas::FIRE)
                pressPositiveSoftkey();
            return;
        case MenuDraw::TOUCH_SCREEN_SCROLL_UP:
            if (m_canvas->getGameAction(lcdui::Canvas::UP) == lcdui::Canvas::FIRE)
                pressPositiveSoftkey();
            return;
        default:
            // Hits from 0 upwards are stored as the selected item and taken as yes; negative
            // events not listed above are ignored.
            if (hit >= 0) {
                DataStorage::sm_selectedItem = hit;
                pressPositiveSoftkey();
            }
    }
}

void GameMIDlet::pointerReleased(int32_t x, int32_t y) {
    if (m_currentMode) m_currentMode->pointerWasReleased(x, y);
}

void GameMIDlet::pointerDragged(int32_t event, int32_t x, int32_t y) {
    if (m_currentMode) m_currentMode->pointerWasDragged(event, x, y);
}

// --- loading bar ---------------------------------------------------------------------

void GameMIDlet::startLoadingBar() {
    // Up before the thread exists: a stop that comes before the thread runs
    // must still end it.
    sm_loadingBarRunning = true;
    try {
        // stopLoadingBar has to come before another start: assigning over a std::thread that is
        // still joinable would end the process.
        sm_updater =
            std::make_unique<std::thread>(base::ThreadEntry::start("loading-bar thread", [] {
                while (sm_loadingBarRunning) {
                    // Runs through 0 to 11 and starts over.
                    sm_currentBarLocation = (sm_currentBarLocation + 1) % LOADING_BAR_STEPS;
                    try {
                        if (GameMIDlet* app = sm_gameMidlet) app->doRepaint();
                    } catch (...) {
                        // A failed repaint ends the bar quietly, since an exception leaving the
                        // thread would end the process.
                        sm_loadingBarRunning = false;
                    }
                    FrameClock::system()->sleepMillis(LOADING_BAR_SLEEP_MS);
                }
            }));
    } catch (const std::exception&) {
        // The thread could not be started, so the flag must not go on claiming that a bar is
        // running.
        sm_loadingBarRunning = false;
        sm_updater.reset();
    }
}

void GameMIDlet::stopLoadingBar() {
    // Lowered before the join, which then lasts no longer than the repaint in progress and one 30
    // ms sleep.
    sm_loadingBarRunning = false;
    if (sm_updater && sm_updater->joinable()) {
        // Reached when the bar's own repaint leads to this call; joining itself would fail, so the
        // thread is let go and ends at its next look at the flag.
        if (sm_updater->get_id() == std::this_thread::get_id())
            sm_updater->detach();
        else
            sm_updater->join();
    }
    sm_updater.reset();
}

void GameMIDlet::drawLoadingBar(Graphics& g) {
    const int32_t x = 10, y = sm_screenHeight / 2 - 5, height = 10;
    const int32_t frameWidth = sm_screenWidth - 20;
    g.setColor(0);
    g.fillRect(0, 0, sm_screenWidth, sm_screenHeight);
    // The fill grows with the position and never leaves the frame.
    const int32_t step = frameWidth / 10;
    // On a screen 240 wide the frame is 220 and a step 22. Position 0 gives -20, raised to 0;
    // position 5 gives 90; position 11 gives 222, cut to 220.
    const int32_t fill = std::clamp(step * sm_currentBarLocation.load() - 20, 0, frameWidth);
    g.setColor(LOADING_BAR_COLOR);
    g.fillRect(x, y, fill, height);
    g.setColor(0xFFFFFF);
    g.drawRect(x, y, frameWidth, height);
}

}  // namespace toolkit
