#pragma once

#include <atomic>
#include <memory>

namespace base {

// Tells whether a thread is still running. Every thread gets one on first
// ask; it turns dead when the thread's thread-local storage is torn down,
// that is when the thread has finished.
class ThreadToken {
  public:
    bool isAlive() const { return m_alive.load(); }
    void markDead() { m_alive.store(false); }

    // The calling thread's token.
    static std::shared_ptr<ThreadToken> current();

  private:
    std::atomic<bool> m_alive{true};
};

}  // namespace base
