#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Tasks handed to the window thread by other threads, run there one at a time
// in the order they were posted. A task posted on the window thread itself
// runs at once, so the window thread never waits for itself. Once shut down,
// queued tasks are dropped and everyone waiting for one is released with an
// IllegalStateException, so no caller hangs on a window thread that is gone.
class WindowTaskQueue {
  public:
    // wake is called after every post from another thread, outside the
    // queue's lock, to end the window thread's wait for events.
    explicit WindowTaskQueue(std::function<void()> wake);
    ~WindowTaskQueue();
    WindowTaskQueue(const WindowTaskQueue&) = delete;
    WindowTaskQueue& operator=(const WindowTaskQueue&) = delete;

    // The calling thread becomes the window thread; unbind() leaves none.
    void bindToCurrentThread();
    void unbind();
    bool isWindowThread() const;

    // Queues the task without waiting.
    void post(std::function<void()> task);
    // Runs the task on the window thread and waits for it; a failure of the
    // task reaches the caller.
    void runAndWait(const std::function<void()>& task);

    // On the window thread: runs the oldest queued task, if any. A failure of
    // a task that nobody waits for reaches the caller of runOne.
    bool runOne();
    // On the window thread: runs tasks until none is queued.
    void runAll();
    bool empty() const;

    void shutdown();

  private:
    struct Waiter {
        bool finished = false;
        std::exception_ptr failure;
    };
    struct Entry {
        std::function<void()> task;
        Waiter* waiter = nullptr;  // the caller of runAndWait, if any
    };

    bool push(Entry entry);

    const std::function<void()> m_wake;
    std::atomic<std::thread::id> m_windowThread{};
    mutable std::mutex m_lock;
    std::condition_variable m_finished;
    std::deque<Entry> m_entries;
    bool m_shutDown = false;
};

}  // namespace platform
