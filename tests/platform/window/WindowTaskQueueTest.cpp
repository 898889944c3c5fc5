// The window-thread task queue both window systems drain: order, waiting for
// a result or a failure, posting from the window thread itself, and shutdown
// letting every waiter go.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "platform/window/WindowTaskQueue.h"
#include "tests/support/HangGuard.h"

namespace {

using platform::WindowTaskQueue;
using namespace std::chrono_literals;

// A window thread that sleeps until the queue wakes it and then drains it.
class WindowThread {
  public:
    WindowThread() {
        m_thread = std::thread([this] {
            queue.bindToCurrentThread();
            std::unique_lock<std::mutex> guard(m_lock);
            while (!m_stop) {
                m_wake.wait(guard, [&] { return m_stop || !queue.empty(); });
                guard.unlock();
                queue.runAll();
                guard.lock();
            }
        });
    }
    ~WindowThread() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    WindowTaskQueue queue{[this] {
        { std::lock_guard<std::mutex> guard(m_lock); }
        m_wake.notify_all();
    }};

  private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// Runs body on a thread of its own and reports whether it finished within the
// hang guard, so a deadlock fails the test instead of hanging it.
bool finishesWithin(std::chrono::milliseconds limit, std::function<void()> body) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([body = std::move(body), done] {
        body();
        done->set_value();
    }).detach();
    return finished.wait_for(testsupport::hangGuard(limit)) == std::future_status::ready;
}

TEST(WindowTaskQueue, RunsTasksInPostingOrderOneAtATime) {
    std::vector<std::string> ran;
    WindowTaskQueue queue{nullptr};
    queue.post([&] { ran.push_back("a"); });
    queue.post([&] { ran.push_back("b"); });
    queue.post([&] { ran.push_back("c"); });
    std::thread([&] {
        queue.bindToCurrentThread();
        EXPECT_TRUE(queue.runOne());
        EXPECT_EQ(ran, std::vector<std::string>{"a"});
        queue.runAll();
        EXPECT_FALSE(queue.runOne());
    }).join();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(WindowTaskQueue, WaitingCallerSeesTheResultAndTheWindowThreadRanIt) {
    WindowThread window;
    std::thread::id ranOn;
    int result = 0;
    window.queue.runAndWait([&] {
        ranOn = std::this_thread::get_id();
        result = 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    // Posted tasks and waited-for tasks keep one order.
    std::vector<int> order;
    window.queue.post([&] { order.push_back(1); });
    window.queue.post([&] { order.push_back(2); });
    window.queue.runAndWait([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(WindowTaskQueue, FailureOfAWaitedTaskReachesTheCallerAndTheThreadGoesOn) {
    WindowThread window;
    EXPECT_THROW(window.queue.runAndWait([] { throw base::IOException("disk"); }),
                 base::IOException);
    bool ranAfter = false;
    window.queue.runAndWait([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
}

TEST(WindowTaskQueue, TasksPostedOnTheWindowThreadRunAtOnce) {
    // Left alive on failure: its thread would be stuck waiting for itself.
    auto* window = new WindowThread;
    auto ran = std::make_shared<std::vector<std::string>>();
    ASSERT_TRUE(finishesWithin(5s, [window, ran] {
        window->queue.runAndWait([&] {
            EXPECT_TRUE(window->queue.isWindowThread());
            window->queue.runAndWait([&] { ran->push_back("waited"); });
            window->queue.post([&] { ran->push_back("posted"); });
            ran->push_back("outer");
        });
    })) << "the window thread waited for itself";
    EXPECT_EQ(*ran, (std::vector<std::string>{"waited", "posted", "outer"}));
    delete window;
}

TEST(WindowTaskQueue, ShutdownReleasesWaitersAndDropsTheirTasks) {
    WindowTaskQueue queue{nullptr};  // no window thread drains it
    bool ran = false;
    std::promise<std::string> outcome;
    std::thread waiter([&] {
        try {
            queue.runAndWait([&] { ran = true; });
            outcome.set_value("returned");
        } catch (const base::IllegalStateException&) {
            outcome.set_value("released");
        }
    });
    while (queue.empty()) std::this_thread::sleep_for(1ms);
    queue.shutdown();
    std::future<std::string> result = outcome.get_future();
    ASSERT_EQ(result.wait_for(testsupport::hangGuard(5s)), std::future_status::ready)
        << "the waiter still hangs";
    EXPECT_EQ(result.get(), "released");
    waiter.join();
    EXPECT_FALSE(ran);

    // After shutdown nothing waits and nothing is queued.
    EXPECT_TRUE(finishesWithin(5s, [&] {
        EXPECT_THROW(queue.runAndWait([&] { ran = true; }), base::IllegalStateException);
    }));
    queue.post([&] { ran = true; });
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(ran);
}

}  // namespace
