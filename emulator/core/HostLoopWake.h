#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace core {

// What the host loop sleeps on between its passes. Whoever raises a flag the
// loop serves (the exit request, a screen-mode switch, a serial call, the end
// of a paint a serial call waits for) stores the flag, then calls notify();
// the loop wakes at once and takes the flags in its usual order. A notify
// that comes while a pass runs is kept, so the next wait returns at once.
class HostLoopWake final {
  public:
    // Any thread.
    void notify();
    // The count of notifies so far; a pass takes it before it looks at the flags.
    uint64_t notified();
    // Sleeps until a notify after `seen`, or at most `limit`.
    void waitAfter(uint64_t seen, std::chrono::milliseconds limit);
    // The same without a limit.
    void waitAfter(uint64_t seen);

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    uint64_t m_notified = 0;
};

}  // namespace core
