/*
 * Passes tasks from other threads to the window thread through a locked deque. push() adds an
 * entry and then wakes the window thread, which takes entries out with runOne(). A runAndWait()
 * caller keeps its Waiter on its own stack and sleeps on m_finished until runOne() or shutdown()
 * marks it finished under m_lock.
 */
#include "platform/window/WindowTaskQueue.h"

#include <utility>

#include "base/Errors.h"

namespace platform {
namespace {
const char* const STOPPED = "the window thread has stopped";
}

WindowTaskQueue::WindowTaskQueue(std::function<void()> wake) : m_wake(std::move(wake)) {}

WindowTaskQueue::~WindowTaskQueue() {
    shutdown();
}

void WindowTaskQueue::bindToCurrentThread() {
    m_windowThread = std::this_thread::get_id();
}

void WindowTaskQueue::unbind() {
    m_windowThread = std::thread::id();
}

bool WindowTaskQueue::isWindowThread() const {
    return m_windowThread.load() == std::this_thread::get_id();
}

bool WindowTaskQueue::push(Entry entry) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Tested under the lock that shutdown() takes, so no entry can slip in after the queue was
        // emptied and leave its waiter asleep.
        if (m_shutDown) return false;
        m_entries.push_back(std::move(entry));
    }
    if (m_wake) m_wake();
    return true;
}

void WindowTaskQueue::post(std::function<void()> task) {
    if (isWindowThread()) {
        task();
        return;
    }
    push({std::move(task), nullptr});
}

void WindowTaskQueue::runAndWait(const std::function<void()>& task) {
    if (isWindowThread()) {
        task();
        return;
    }
    Waiter waiter;
    if (!push({task, &waiter})) throw base::IllegalStateException(STOPPED);
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate covers a task that finished before the wait began, and wake-ups meant for
    // other waiters, since they share m_finished.
    m_finished.wait(guard, [&] { return waiter.finished; });
    if (waiter.failure) std::rethrow_exception(waiter.failure);
}

bool WindowTaskQueue::runOne() {
    Entry entry;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_entries.empty()) return false;
        entry = std::move(m_entries.front());
        m_entries.pop_front();
    }
    if (!entry.waiter) {
        entry.task();
        return true;
    }
    std::exception_ptr failure;
    try {
        entry.task();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // Once this lock is released the waiter may return and its stack frame vanish, so
        // entry.waiter is not touched afterwards.
        std::lock_guard<std::mutex> guard(m_lock);
        entry.waiter->failure = failure;
        entry.waiter->finished = true;
    }
    m_finished.notify_all();
    return true;
}

void WindowTaskQueue::runAll() {
    while (runOne()) {
    }
}

bool WindowTaskQueue::empty() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.empty();
}

void WindowTaskQueue::shutdown() {
    // Declared outside the locked block so that the dropped tasks are destroyed after m_lock is
    // released.
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_shutDown = true;
        dropped.swap(m_entries);
        for (Entry& entry : dropped) {
            if (!entry.waiter) continue;
            entry.waiter->failure = std::make_exception_ptr(base::IllegalStateException(STOPPED));
            entry.waiter->finished = true;
        }
    }
    m_finished.notify_all();
}

}  // namespace platform
