#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/ProcessState.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "toolkit/InputQueue.h"
#include "toolkit/Mode.h"

namespace lcdui {
class Command;
class Graphics;
}  // namespace lcdui

namespace toolkit {

class FrameClock;
class KelvoCanvas;
class KelvoHighScoreManager;
class KelvoSound;
class MenuLogic;
class PCCanvas;

// The game application base: it builds the device services, runs the main
// loop on its own thread, shows the start-up screens, dispatches every pass
// to the current mode, hands the canvas's input to that mode and runs the
// exit path. The game class fills the hooks and is itself the GAME mode.
//
// Threads: everything here runs on the game thread except the entry points
// the host calls (startApp, pauseApp, destroyApp). Input and the pause and
// resume notifications are queued and handled at the top of the next pass.
class GameMIDlet : public midlet::MIDlet, public Mode {
  public:
    static constexpr int32_t MAX_DELTA_TIME = 500;
    static constexpr int32_t INITIAL_DELTA_TIME = 40;
    static constexpr int32_t DELTA_AVG_FRAME_COUNT = 8;
    static constexpr int32_t DELTA_AVG_FRAME_COUNT_SHIFT = 3;
    static constexpr int32_t INVALID_INT_INIT = -1;
    static constexpr int32_t NO_START_UP_SCREEN = -1;
    static constexpr int32_t MULTI_DEVICE_QUERY_SCREEN = 0;
    static constexpr int32_t MULTI_LANG_QUERY_SCREEN = 1;
    static constexpr int32_t SOUND_QUERY_SCREEN = 2;
    static constexpr int32_t SPLASH_OR_TITLE_SCREEN = 3;
    static constexpr int32_t POINTER_KEY_CODE = INT32_MIN;
    static constexpr int32_t RELAX_TIME = 33;
    // How long closing the window waits for the game thread.
    static constexpr int32_t DESTROY_WAIT_MS = 500;

    struct ProcessData {
        std::atomic<GameMIDlet*> sm_gameMidlet{nullptr};
        int32_t sm_screenWidth = 0;
        int32_t sm_screenHeight = 0;
        std::atomic<bool> sm_loadingBarRunning{false};
        std::atomic<int32_t> sm_currentBarLocation{0};
        std::unique_ptr<std::thread> sm_updater;
        // The clock a new application measures its frames with.
        std::shared_ptr<FrameClock> sm_frameClock;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& sm_gameMidlet =
        base::ProcessState::of<ProcessData>().sm_gameMidlet;
    static constinit inline auto& sm_screenWidth =
        base::ProcessState::of<ProcessData>().sm_screenWidth;
    static constinit inline auto& sm_screenHeight =
        base::ProcessState::of<ProcessData>().sm_screenHeight;
    static constinit inline auto& sm_loadingBarRunning =
        base::ProcessState::of<ProcessData>().sm_loadingBarRunning;
    static constinit inline auto& sm_currentBarLocation =
        base::ProcessState::of<ProcessData>().sm_currentBarLocation;
    static constinit inline auto& sm_updater = base::ProcessState::of<ProcessData>().sm_updater;
    static constinit inline auto& sm_frameClock =
        base::ProcessState::of<ProcessData>().sm_frameClock;

    // A failure here reaches the caller; nothing half built is kept.
    GameMIDlet();
    ~GameMIDlet() override;

    void destroyApp(bool unconditional) override;
    void pauseApp() override;
    void startApp() override;
    virtual void X5WpostScore(int32_t, int32_t) {}
    virtual void X5WpostScore(int32_t, int32_t, int32_t, int32_t) {}
    virtual void appClosing() = 0;
    virtual void appPausing() = 0;
    virtual void appResuming() = 0;
    virtual void appStarting() = 0;
    virtual void commandAction(const std::shared_ptr<lcdui::Command>& c);
    virtual void doCleanUp() = 0;
    virtual void doForceRepaint();
    virtual void doRepaint();
    virtual void draw(lcdui::Graphics& g);
    virtual void drawMenuBackGround(lcdui::Graphics& g) = 0;
    virtual void drawSplashAndTitle(lcdui::Graphics& g) = 0;
    virtual void freeSplashAndTitle() = 0;
    virtual std::u16string getFormattedScore(int32_t table, int32_t column, int32_t score) = 0;
    virtual std::vector<std::vector<int32_t>> getHighscoreTables() = 0;
    virtual bool getScreenAspectSupported() { return m_screenAspectSupported; }
    virtual void hungup() {}
    virtual bool isToolkitSettingsChanged() { return m_toolkitSettingsChanged; }
    virtual void keyPressed(int32_t keyCode);
    virtual void keyReleased(int32_t keyCode);
    virtual void keyRepeated(int32_t keyCode);
    virtual void loadSplashAndTitle() = 0;
    virtual void loadState() = 0;
    virtual void notice() {}
    virtual void pointerDragged(int32_t event, int32_t x, int32_t y);
    virtual void pointerPressed(int32_t x, int32_t y);
    virtual void pointerReleased(int32_t x, int32_t y);
    virtual void received() {}
    virtual void relaxThread();
    virtual void resetTimer();
    virtual void resumeApp();
    virtual void ring() {}
    virtual void ringStarted() {}
    virtual void ringStopped() {}
    // The body of the game thread: passes until the exit, then the exit path.
    virtual void run();
    virtual void saveState() = 0;
    virtual void setCanPauseApplication(bool can) { m_canPauseApplication = can; }
    virtual void setToolkitSettingsChanged(bool changed) { m_toolkitSettingsChanged = changed; }
    virtual void updateMenuBackGround(int32_t deltaTime, int32_t timeInMode) = 0;
    virtual void updateSettings() = 0;
    virtual bool updateSplashAndTitle(int32_t deltaTime, int32_t timeInMode) = 0;

    static GameMIDlet* getGameMidlet() { return sm_gameMidlet; }

    // One pass of the main loop without its pause (steps 1 to 8).
    void runPass();
    // The first start without its thread: the high scores, the start hooks,
    // the canvas. startApp runs it before starting the game thread.
    void prepareFirstStart();
    // The exit path after the loop; every step runs even when one fails.
    void runExitPath();
    int32_t updateTimer();
    void cleanUp();
    void drawScreenAspectNotice(lcdui::Graphics&) {}
    void saveToolkitSettings() {}
    bool updateStartUpScreens(int32_t deltaTime, int32_t timeInMode);
    void startUpScreenKeyWasPressed(int32_t keyCode, int32_t action);
    void drawStartUpScreens(lcdui::Graphics& g);
    void loadStartUpScreens();
    void freeStartUpScreens();
    Mode* getCurrentMode();

    static void startLoadingBar();
    static void stopLoadingBar();
    static void drawLoadingBar(lcdui::Graphics& g);

    int32_t currentStartUpScreen() const { return m_currentStartUpScreen; }
    bool isExiting() const { return m_exitApplication; }
    bool hasGameThread();
    // The game thread has run to its end (any thread may ask).
    bool gameThreadFinished();
    PCCanvas& pcCanvas() { return *m_pcCanvas; }

    KelvoCanvas* m_canvas = nullptr;
    std::shared_ptr<KelvoSound> m_sound;
    std::unique_ptr<MenuLogic> m_menuLogic;
    std::unique_ptr<KelvoHighScoreManager> m_highScoreManager;
    Mode* m_currentMode = nullptr;
    std::array<int32_t, DELTA_AVG_FRAME_COUNT> m_deltaTimeTable{};
    int32_t m_currentDeltaTimeTableIndex = INVALID_INT_INIT;
    int32_t m_cumulativeDeltaTime = INVALID_INT_INIT;
    int32_t m_realTimeSinceStartOfMode = INVALID_INT_INIT;
    int64_t m_previousTime = INVALID_INT_INIT;
    int32_t m_currentStartUpScreen = NO_START_UP_SCREEN;
    bool m_doStartUpScreens = false;
    bool m_soundQueryScreenSet = false;
    std::shared_ptr<lcdui::Command> m_pressedStartUpScreenSoftkey;
    std::shared_ptr<lcdui::Command> m_positiveSoftkey, m_negativeSoftkey;
    // Read by the window thread's later starts.
    std::atomic<bool> m_appStarted{false};
    bool m_appPaused = false;
    std::atomic<bool> m_exitApplication{false};
    std::atomic<bool> m_beingDestroyed{false};
    bool m_cleanUpDone = false;
    bool m_okToPaint = false;
    bool m_useForcePaint = false;
    bool m_toolkitSettingsChanged = false;
    bool m_canPauseApplication = false;
    bool m_screenAspectSupported = true;

  private:
    void threadMain();
    // Stops being the current application (construction failed, or gone).
    void forget();
    void pauseNow();
    void buildSoundQuery();
    void answerSoundQuery();
    void pressPositiveSoftkey() { m_pressedStartUpScreenSoftkey = m_positiveSoftkey; }
    // Waits for the game thread up to the bound; true when it has ended.
    bool waitForGameThread(int32_t millis);
    // The game thread, handed over once; none on the game thread itself.
    std::thread takeGameThread();

    std::unique_ptr<PCCanvas> m_pcCanvas;
    std::shared_ptr<FrameClock> m_clock;
    std::thread m_mainLoop;  // under m_threadLock
    // Pause and resume notifications for the game thread.
    InputQueue m_lifecycle;
    std::mutex m_threadLock;
    std::condition_variable m_threadEnded;
    bool m_threadFinished = false;
};

}  // namespace toolkit
