// The main loop driven pass by pass with a clock the test sets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/DesktopServicesHook.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Command.h"
#include "tests/support/HangGuard.h"
#include "tests/support/StoreDirectory.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "tests/toolkit/QuietGame.h"
#include "toolkit/DataStorage.h"
#include "toolkit/FrameClock.h"
#include "toolkit/KelvoSound.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/PCCanvas.h"
#include "toolkit/Resource.h"

namespace {

using toolkit::DataStorage;
using toolkit::GameMIDlet;
using Log = std::vector<std::string>;

// Time moves only when a test adds to now. A sleep asked of this clock returns at once and moves
// no time on.
class TestClock final : public toolkit::FrameClock {
  public:
    int64_t nowMillis() override { return now; }
    void sleepMillis(int32_t) override {}
    // Atomic, as the game can run on a thread of its own while the test holds the same clock. The
    // start value is large enough for a step back to stay positive.
    std::atomic<int64_t> now{1000000};
};

// One logicUpdate call: the averaged frame time and the time spent in the mode, both in
// milliseconds.
struct Update {
    int32_t deltaTime, timeInMode;
    bool operator==(const Update&) const = default;
};

// gtest finds this through the argument's namespace and prints the two numbers when a comparison
// fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Update& u) {
    return out << "(" << u.deltaTime << ", " << u.timeInMode << ")";
}

// Records what the loop asks of the game.
class TestGame final : public toolkittest::QuietGame {
  public:
    // Counts the call and then runs the real repaint, so the drawing code is exercised as well.
    void doRepaint() override {
        ++repaints;
        GameMIDlet::doRepaint();
    }
    // The call is recorded before the hook runs, so an update whose hook throws or blocks still
    // counts.
    void logicUpdate(int32_t d, int32_t t) override {
        updates.push_back({d, t});
        if (onUpdate) onUpdate();
    }
    void modeActivated() override { ++activations; }
    void keyWasPressed(int32_t k, int32_t a) override {
        log.push_back("key " + std::to_string(k) + " " + std::to_string(a));
    }
    void pointerWasPressed(int32_t x, int32_t y) override {
        log.push_back("pointer " + std::to_string(x) + "," + std::to_string(y));
    }
    void doCommandAction(const std::shared_ptr<lcdui::Command>& c) override {
        log.push_back("command " + base::toUtf8(c->getLabel()));
    }
    // Reports a running splash as many times as splashPasses says: with 1, the first call returns
    // true and the second false.
    bool updateSplashAndTitle(int32_t, int32_t) override { return splashPasses-- > 0; }
    void appPausing() override { log.push_back("appPausing"); }
    void appResuming() override { log.push_back("appResuming"); }
    void saveState() override { log.push_back("saveState"); }
    void appClosing() override { log.push_back("appClosing"); }
    void doCleanUp() override { log.push_back("doCleanUp"); }
    // With skipStartUp set, a first start goes straight to the game mode, past the sound question
    // and the splash.
    void loadState() override {
        if (!skipStartUp) return;
        m_doStartUpScreens = false;
        DataStorage::sm_currentMode = DataStorage::GAME_MODE;
    }

    int32_t repaints = 0;
    int32_t activations = 0;
    int32_t splashPasses = 0;
    bool skipStartUp = false;
    std::vector<Update> updates;
    // Runs inside each logicUpdate, on whichever thread drives the loop. Nothing locks it, so with
    // a game thread it has to be set before startApp.
    std::function<void()> onUpdate;
    // The calls in the order they came. A game thread writes here without a lock, so read it only
    // once that thread has finished.
    Log log;
};

class MainLoopTest : public testing::Test {
  protected:
    void SetUp() override {
        // The settings and the mode are static and outlive a game, so each test writes them anew
        // before it builds one.
        for (auto& v : DataStorage::sm_setTable) v = 0;
        DataStorage::sm_currentMode = DataStorage::STARTUP_MODE;
        // The clock goes in before the game is built, so the first time the game notes is already
        // the test's. That is why a first step of 1000 reads as exactly 1000 in the mode.
        GameMIDlet::sm_frameClock = clock;
        game = std::make_unique<TestGame>();
        game->prepareFirstStart();
    }
    void TearDown() override {
        // The game goes first, while the resources it may refer to are still loaded.
        game.reset();
        toolkit::Resource::freeResources();
    }
    // Leaves the start-up screens for a mode at once.
    void enter(int32_t mode) {
        // No timer is touched here, so the time in the mode counts on from the first start.
        game->m_doStartUpScreens = false;
        game->m_currentStartUpScreen = GameMIDlet::NO_START_UP_SCREEN;
        DataStorage::sm_currentMode = mode;
    }
    // The clock moves first, so the pass sees the step as its own frame time. A negative step
    // plays a clock that was set back.
    void pass(int64_t millis) {
        clock->now += millis;
        game->runPass();
    }

    // Declared first and so destroyed last: the working directory outlasts the game whose stores
    // live in it.
    rmstest::StoreDirectory dir;
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    std::unique_ptr<TestGame> game;
};

// The ring holds eight frame times and starts full of 40s; a step counts for at least 0 and at
// most 500. The second pass gives (6 x 40 + 500 + 33) / 8 = 96. The ninth overwrites the 500,
// which leaves 33 + 0 + 6 x 40 = 273, and 273 / 8 = 34.
TEST_F(MainLoopTest, FrameTimesAreClampedAndAveragedOverEightPasses) {
    enter(DataStorage::GAME_MODE);
    const struct {
        int64_t step;
        Update seen;
    } cases[] = {
        {1000, {97, 1000}},  // (7 x 40 + 500) / 8; the mode's time is not clamped
        {33, {96, 1033}},   {-50, {91, 1033}},  // a step backwards counts as 0
        {40, {91, 1073}},   {40, {91, 1113}},  {40, {91, 1153}},
        {40, {91, 1193}},   {40, {91, 1233}},  {40, {34, 1273}},  // the 500 has left the ring
        {40, {35, 1313}},
    };
    for (const auto& c : cases) {
        pass(c.step);
        EXPECT_EQ(c.seen, game->updates.back()) << "after a step of " << c.step;
    }
    EXPECT_EQ(0, game->activations) << "entering a mode from outside modeUpdate activates nothing";
}

// Three 33s among five 40s make 299 / 8 = 37, which the game mode gets with time 0. The ring is
// then filled with 40s again, so the next pass gives 313 / 8 = 39.
TEST_F(MainLoopTest, AModeChangeInModeUpdateActivatesTheNewModeOnceFromTimeZero) {
    enter(DataStorage::MENU_MODE);
    pass(33);
    pass(33);
    // The request is only stored here. The menu takes it up in the next pass, and that same pass
    // already updates the new mode.
    toolkit::MenuLogic::sm_nextMode = DataStorage::GAME_MODE;
    toolkit::MenuLogic::sm_changeMode = true;
    pass(33);
    EXPECT_EQ(1, game->activations);
    ASSERT_EQ(1u, game->updates.size());
    EXPECT_EQ((Update{(5 * 40 + 3 * 33) / 8, 0}), game->updates[0])
        << "this pass's average, the new mode's time";
    pass(33);
    EXPECT_EQ(1, game->activations);
    EXPECT_EQ((Update{(7 * 40 + 33) / 8, 33}), game->updates[1]) << "the ring started again";
}

// The mode is written by the game's own update and later by the test, not requested through the
// menu. Four passes of 33 make 132, the menu's pass included, because the mode's time runs on.
TEST_F(MainLoopTest, AModeChangeMadeElsewhereTakesEffectWithoutActivation) {
    enter(DataStorage::GAME_MODE);
    pass(33);
    game->onUpdate = [] { DataStorage::sm_currentMode = DataStorage::MENU_MODE; };
    pass(33);
    game->onUpdate = nullptr;
    const size_t before = game->updates.size();
    pass(33);
    EXPECT_EQ(before, game->updates.size()) << "the menu runs from the next pass";
    DataStorage::sm_currentMode = DataStorage::GAME_MODE;
    pass(33);
    EXPECT_EQ(0, game->activations);
    EXPECT_EQ(132, game->updates.back().timeInMode) << "no timer reset";
}

// The step of 20 after the resume enters the ring as 0, giving 280 / 8 = 35. The time in the mode
// stays at the 40 it had before the pause.
TEST_F(MainLoopTest, APauseIsNotCounted) {
    enter(DataStorage::GAME_MODE);
    pass(40);
    game->pauseApp();
    pass(40);
    pass(5000);
    EXPECT_EQ(1u, game->updates.size()) << "paused passes do nothing";
    game->startApp();  // a later start is a resume
    pass(20);
    EXPECT_EQ((Log{"appPausing", "appResuming"}), game->log);
    ASSERT_EQ(2u, game->updates.size());
    EXPECT_EQ((Update{(7 * 40 + 0) / 8, 40}), game->updates[1])
        << "the pass after the resume measures from the resume";
}

TEST_F(MainLoopTest, InputIsHandedToTheModeAtTheTopOfThePassInOrder) {
    enter(DataStorage::GAME_MODE);
    pass(33);
    auto& canvas = game->pcCanvas();
    // The events come from a second thread, as they would from a window, and are only queued. The
    // log must still be empty after the join, since no pass has run.
    std::thread window([&canvas] {
        canvas.keyPressed(53);
        canvas.mouseButtonPressed(400, 300, 1);
        canvas.keyPressed(-5);
    });
    window.join();
    EXPECT_EQ(Log{}, game->log);
    game->onUpdate = [this] { game->log.push_back("update"); };
    pass(33);
    // The last number of a key entry is the game action: key -5 gives 8, which is FIRE in MIDP,
    // and key 53 gives 0.
    EXPECT_EQ((Log{"key 53 0", "pointer 400,300", "key -5 8", "update"}), game->log);
}

// The repaint count tells which passes draw. With splashPasses at 1 the splash takes two passes:
// one that paints, and one that ends it and switches to the menu mode without painting.
TEST_F(MainLoopTest, TheSoundQuestionThenTheSplashThenTheMenu) {
    game->splashPasses = 1;
    pass(33);
    EXPECT_EQ(GameMIDlet::SOUND_QUERY_SCREEN, game->m_currentStartUpScreen);
    EXPECT_EQ(1, game->repaints);
    auto& canvas = game->pcCanvas();
    ASSERT_TRUE(canvas.m_rightSoftkey && canvas.m_leftSoftkey);
    EXPECT_EQ(u"Yes", canvas.m_rightSoftkey->getLabel());
    EXPECT_EQ(u"No", canvas.m_leftSoftkey->getLabel());
    EXPECT_EQ(u"Enable sounds?", toolkit::MenuDraw::sm_text.at(0).at(0));
    pass(33);
    EXPECT_EQ(2, game->repaints) << "the question stays until answered";
    // The key waits for the next pass, which takes the answer, unbinds both keys and moves on to
    // the splash, still with one repaint.
    canvas.keyPressed(-7);  // the right soft key: "Yes"
    pass(33);
    EXPECT_EQ(GameMIDlet::SPLASH_OR_TITLE_SCREEN, game->m_currentStartUpScreen);
    EXPECT_EQ(3, game->repaints);
    EXPECT_FALSE(canvas.m_rightSoftkey || canvas.m_leftSoftkey) << "both keys unbound";
    pass(33);
    EXPECT_EQ(4, game->repaints) << "a splash pass";
    pass(33);
    EXPECT_EQ(4, game->repaints) << "the pass that ends the splash does not repaint";
    EXPECT_EQ(DataStorage::MENU_MODE, DataStorage::sm_currentMode);
    EXPECT_FALSE(game->m_doStartUpScreens);
    pass(33);
    EXPECT_EQ(5, game->repaints) << "the menu from the next pass";
    EXPECT_EQ(game->m_menuLogic.get(), game->m_currentMode);
}

TEST_F(MainLoopTest, TheSoundAnswerSetsTheSettingAndTheService) {
    const struct {
        const char* what;
        std::function<void(toolkit::PCCanvas&)> answer;
        int32_t setting;
        bool on;
    } cases[] = {
        {"Yes key", [](toolkit::PCCanvas& c) { c.keyPressed(-7); }, DataStorage::SOUND_ON, true},
        {"No key", [](toolkit::PCCanvas& c) { c.keyPressed(-6); }, DataStorage::SOUND_OFF, false},
        {"fire", [](toolkit::PCCanvas& c) { c.keyPressed(-5); }, DataStorage::SOUND_ON, true},
        {"No label", [](toolkit::PCCanvas& c) { c.mouseButtonPressed(5, 590, 1); },
         DataStorage::SOUND_OFF, false},
    };
    for (const auto& c : cases) {
        // Reset by hand, because a plain assignment would build the new game while the old one
        // still exists.
        game.reset();
        DataStorage::sm_currentMode = DataStorage::STARTUP_MODE;
        // The setting starts at 7 and the service, below, at the opposite of the expected state.
        // An answer that changed neither could not pass.
        DataStorage::sm_setTable[DataStorage::SOUND] = 7;
        game = std::make_unique<TestGame>();
        game->prepareFirstStart();
        game->m_sound->setSound(!c.on);
        pass(33);
        c.answer(game->pcCanvas());
        pass(33);
        EXPECT_EQ(c.setting, DataStorage::sm_setTable[DataStorage::SOUND]) << c.what;
        EXPECT_EQ(c.on, game->m_sound->getSoundsEnabled()) << c.what;
        EXPECT_EQ(GameMIDlet::SPLASH_OR_TITLE_SCREEN, game->m_currentStartUpScreen) << c.what;
    }
}

TEST_F(MainLoopTest, AFailureInConstructionReachesTheCaller) {
    // The fixture's game has to go first, or the checks for a null current game would find that
    // one. The archive lacks its entry only while noMenu lives.
    game.reset();
    toolkittest::ArchiveOverride noMenu({}, {"m"});
    EXPECT_THROW(TestGame(), base::IOException);
    EXPECT_EQ(nullptr, GameMIDlet::getGameMidlet()) << "nothing half built stays current";
    EXPECT_EQ(nullptr, midlet::MIDlet::currentMIDlet.load());
}

// A game thread of its own: failures, the close of a window during a
// repaint and a close that would wait for ever.
class GameThreadTest : public MainLoopTest {
  protected:
    // startApp itself makes the first start here.
    void SetUp() override {
        // The base set-up has already prepared its game for a first start, so that game is dropped
        // and an unprepared one is built in start-up mode.
        MainLoopTest::SetUp();
        game.reset();
        DataStorage::sm_currentMode = DataStorage::STARTUP_MODE;
        game = std::make_unique<TestGame>();
    }
    // The flag must be up before startApp, since loadState reads it during the start.
    void startInGameMode() {
        game->skipStartUp = true;
        game->startApp();
    }
    // Gives up at the deadline without reporting it, so callers check gameThreadFinished
    // themselves.
    void waitForTheGameThread() {
        const auto deadline =
            std::chrono::steady_clock::now() + testsupport::hangGuard(std::chrono::seconds(2));
        while (!game->gameThreadFinished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

// The catch-all prints the exception and the exit path follows. Each step is in the log once,
// although destroyApp is called as well.
TEST_F(GameThreadTest, AFailureRunsTheExitPathWithEveryStepGuarded) {
    game->onUpdate = [] { throw base::IllegalStateException("boom"); };
    testing::internal::CaptureStdout();
    startInGameMode();
    waitForTheGameThread();
    EXPECT_TRUE(game->gameThreadFinished());
    game->destroyApp(true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              out.find("GameMIDlet::run() catch-all: IllegalStateException: boom\n"))
        << out;
    EXPECT_EQ((Log{"saveState", "appClosing", "doCleanUp"}), game->log);
    EXPECT_FALSE(game->hasGameThread());
}

// Stands for the desktop host: what the exit path asks of its window goes
// into the game's log, on the game thread.
class WindowOfTheGame final : public core::DesktopServicesHook {
  public:
    explicit WindowOfTheGame(Log& log) : m_log(log) {}
    void setFullScreen(bool) override {}
    void showCursor(bool) override {}
    void setCursor(const std::shared_ptr<lcdui::Image>&, int32_t, int32_t) override {}
    void setIcon(const std::shared_ptr<lcdui::Image>&) override {}
    void setTitle(const std::u16string&) override {}
    void setdownWindowAndWait() override { m_log.push_back("setdown"); }
    void setupWindowAndWait(bool) override { m_log.push_back("setup"); }
    void hideWindow() override { m_log.push_back("hide"); }

  private:
    // The game's own list, so this object must not be used once that game is gone. Sharing one
    // list is what lets a test compare the order of window calls and game calls.
    Log& m_log;
};

// The mode changes inside an update, on the game thread. The expected log also shows that the
// window is hidden only, with neither a setdown nor a setup asked for.
TEST_F(GameThreadTest, LeavingTheGameHidesTheWindowBeforeSavingThenEndsTheHost) {
    WindowOfTheGame window(game->log);
    core::HostState::desktopServicesHook = &window;
    game->onUpdate = [] { DataStorage::sm_currentMode = DataStorage::EXIT_MODE; };
    startInGameMode();
    waitForTheGameThread();
    ASSERT_TRUE(game->gameThreadFinished());
    EXPECT_EQ((Log{"hide", "saveState", "appClosing", "doCleanUp"}), game->log);
    EXPECT_TRUE(core::HostState::emuForceExit);
    core::HostState::desktopServicesHook = nullptr;
}

// ThreadExit does not take the catch-all's path: nothing is printed and no exit step runs, not
// even after destroyApp.
TEST_F(GameThreadTest, ThreadExitEndsTheThreadQuietly) {
    game->onUpdate = [] { throw base::ThreadExit(); };
    testing::internal::CaptureStdout();
    startInGameMode();
    waitForTheGameThread();
    EXPECT_TRUE(game->gameThreadFinished());
    game->destroyApp(true);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(Log{}, game->log) << "no exit path: the host is ending the process";
}

TEST_F(GameThreadTest, DestroyDoesNotWaitForAGameThreadThatCannotEnd) {
    std::mutex lock;
    std::condition_variable wake;
    bool released = false, entered = false;
    // Stands for a repaint waiting for the window thread, which is the thread
    // that closes.
    game->onUpdate = [&] {
        // The hook refers to this test's local variables, so the game thread has to finish before
        // the test returns.
        std::unique_lock<std::mutex> hold(lock);
        entered = true;
        wake.notify_all();
        wake.wait(hold, [&] { return released; });
    };
    startInGameMode();
    {
        // Makes sure the game thread is stuck inside its update before destroyApp is called. If
        // entered is already set the wait returns at once, so either thread may get here first.
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [&] { return entered; });
    }
    // Runs as a task of its own, so a destroyApp that waits shows up as a timeout and not as a
    // hung test.
    auto destroyed = std::async(std::launch::async, [&] { game->destroyApp(true); });
    const bool returned = destroyed.wait_for(testsupport::hangGuard(std::chrono::seconds(5))) ==
                          std::future_status::ready;
    EXPECT_TRUE(returned) << "destroyApp waits for a game thread that cannot end";
    EXPECT_FALSE(game->gameThreadFinished());
    {
        // Changed under the lock, so the waiting thread cannot miss it between its check and its
        // sleep. The task is waited for only after this, because a blocked destroyApp could not
        // return earlier.
        std::lock_guard<std::mutex> hold(lock);
        released = true;
    }
    wake.notify_all();
    destroyed.wait();
    // The released thread runs the exit path on this object; let it finish.
    waitForTheGameThread();
    EXPECT_TRUE(game->gameThreadFinished());
    EXPECT_EQ((Log{"saveState", "appClosing", "doCleanUp"}), game->log);
}

}  // namespace
