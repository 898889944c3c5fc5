#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace toolkit {

// Events that arrive on one thread and are handled on another, in their
// order. The lock guards only the queue: handlers run outside it, so a
// handler may post again (that event waits for the next dispatch).
class InputQueue {
  public:
    void post(std::function<void()> event);
    // Runs every event posted before the call, oldest first.
    void dispatch();
    bool empty() const;

  private:
    mutable std::mutex m_lock;
    std::deque<std::function<void()>> m_events;
};

}  // namespace toolkit
