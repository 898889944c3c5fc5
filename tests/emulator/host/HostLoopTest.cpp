// The host loop on a thread of its own: it sleeps until a flag it serves is
// raised, takes the flags in its order, and returns on the exit request.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "base/Clock.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Display.h"
#include "tests/emulator/host/HostFixture.h"
#include "tests/support/HangGuard.h"
#include "tests/support/StoreDirectory.h"

namespace hosttest {
namespace {

using core::HostState;
using std::chrono::milliseconds;

// Runs a function as a serial call and tells when it ran, and on which thread.
class SerialProbe final : public base::Runnable {
  public:
    explicit SerialProbe(std::function<void()> body = {}) : m_body(std::move(body)) {}
    void run() override {
        if (m_body) m_body();
        m_thread = static_cast<int64_t>(::syscall(SYS_gettid));
        m_ran.set_value();
    }
    bool ranWithin(milliseconds limit) {
        return m_ranFuture.wait_for(limit) == std::future_status::ready;
    }
    int64_t thread() const { return m_thread; }

  private:
    std::function<void()> m_body;
    std::atomic<int64_t> m_thread{0};
    std::promise<void> m_ran;
    std::future<void> m_ranFuture = m_ran.get_future();
};

// The voluntary context switches of one of this process's threads so far.
int64_t voluntarySwitches(int64_t thread) {
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
    }
    return -1;
}

class HostLoop : public HostTest {
  protected:
    void TearDown() override {
        if (m_loop.valid()) {
            HostState::emuForceExit = true;
            HostState::hostLoopWake.notify();
            m_loop.wait();
        }
        HostTest::TearDown();
    }
    void startLoop() {
        m_loop = std::async(std::launch::async, [] { emulator().hostLoop(); });
    }
    // Starts the loop and lets it serve a first call, then fall asleep: a
    // flag raised after this is seen only if its setter wakes the loop.
    void startSleepingLoop() {
        startLoop();
        auto first = std::make_shared<SerialProbe>();
        callSerially(first);
        ASSERT_TRUE(first->ranWithin(guard));
        base::sleepMillis(50);
    }
    bool loopEndsWithin(milliseconds limit) {
        return m_loop.wait_for(limit) == std::future_status::ready;
    }
    static void callSerially(std::shared_ptr<base::Runnable> task) {
        lcdui::Display display;
        display.callSerially(std::move(task));
    }

    const milliseconds guard = testsupport::hangGuard(milliseconds(5000));

  private:
    std::future<void> m_loop;
};

TEST_F(HostLoop, ASerialCallRunsOnTheLoopThreadWhichOtherwiseSleeps) {
    startLoop();
    auto probe = std::make_shared<SerialProbe>();
    callSerially(probe);
    ASSERT_TRUE(probe->ranWithin(guard));
    EXPECT_NE(probe->thread(), static_cast<int64_t>(::syscall(SYS_gettid)));
    // A loop that looked every millisecond would switch about a thousand
    // times in this second.
    const int64_t before = voluntarySwitches(probe->thread());
    ASSERT_GE(before, 0);
    base::sleepMillis(1000);
    EXPECT_LT(voluntarySwitches(probe->thread()) - before, 50);
    // And it still wakes for the next one.
    auto next = std::make_shared<SerialProbe>();
    callSerially(next);
    EXPECT_TRUE(next->ranWithin(guard));
}

TEST_F(HostLoop, ASerialCallPostedDuringAPaintRunsWhenThePaintEnds) {
    startSleepingLoop();
    HostState::emuPaintRunning = true;
    auto probe = std::make_shared<SerialProbe>();
    callSerially(probe);
    EXPECT_FALSE(probe->ranWithin(milliseconds(100)));
    // A repaint without a canvas paints nothing but ends like any other.
    emulator().makeMIDletRepaint();
    EXPECT_TRUE(probe->ranWithin(guard));
}

TEST_F(HostLoop, AScreenModeSwitchIsCarriedOutAtOnce) {
    rmstest::StoreDirectory dir;
    windows().runOnWindowThreadAndWait([] { emulator().setupWindow(false); });
    startSleepingLoop();
    emulator().setFullScreen(true);
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while ((!windows().windowSpec().fullScreen || emulator().window().screenModeChangeRequested) &&
           std::chrono::steady_clock::now() < deadline) {
        base::sleepMillis(5);
    }
    EXPECT_TRUE(windows().windowSpec().fullScreen);
    EXPECT_FALSE(emulator().window().screenModeChangeRequested);
}

TEST_F(HostLoop, TheApplicationEndingEndsTheLoop) {
    RecordingMIDlet application;
    startSleepingLoop();
    application.notifyDestroyed();
    EXPECT_TRUE(loopEndsWithin(guard));
}

TEST_F(HostLoop, ClosingTheWindowEndsTheLoop) {
    RecordingMIDlet application;
    startSleepingLoop();
    send(platform::WindowEvent{platform::WindowEvent::Type::Closing});
    EXPECT_TRUE(loopEndsWithin(guard));
    EXPECT_EQ(application.log, (Log{"destroy"}));
}

TEST_F(HostLoop, ACloseRequestEndsTheLoopOnceTheApplicationThreadHasEnded) {
    std::promise<void> letGo;
    std::thread application([&, released = letGo.get_future()]() mutable {
        HostState::MIDletThread.store(base::ThreadToken::current());
        released.wait();
    });
    while (!HostState::MIDletThread.load()) base::sleepMillis(1);
    HostState::emuCloseMIDletRequest = true;
    startLoop();
    EXPECT_FALSE(loopEndsWithin(milliseconds(50))) << "the thread is still running";
    letGo.set_value();
    application.join();
    EXPECT_TRUE(loopEndsWithin(guard));
    EXPECT_FALSE(HostState::emuCloseMIDletRequest);
}

// Flags raised before a pass: the exit request comes first, the screen-mode
// switch before the serial call.
TEST_F(HostLoop, FlagsRaisedTogetherAreTakenInOrder) {
    rmstest::StoreDirectory dir;
    windows().runOnWindowThreadAndWait([] { emulator().setupWindow(false); });
    bool fullScreenWhenCalled = false;
    auto probe = std::make_shared<SerialProbe>(
        [&] { fullScreenWhenCalled = windows().windowSpec().fullScreen; });
    emulator().setFullScreen(true);
    callSerially(probe);
    startLoop();
    ASSERT_TRUE(probe->ranWithin(guard));
    EXPECT_TRUE(fullScreenWhenCalled);

    HostState::emuForceExit = true;
    auto late = std::make_shared<SerialProbe>();
    callSerially(late);
    EXPECT_TRUE(loopEndsWithin(guard));
    EXPECT_FALSE(late->ranWithin(milliseconds(0)));
}

}  // namespace
}  // namespace hosttest
