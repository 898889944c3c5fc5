#include "emulator/core/HostLoopWake.h"

namespace core {

void HostLoopWake::notify() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_notified;
    }
    m_changed.notify_all();
}

uint64_t HostLoopWake::notified() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_notified;
}

void HostLoopWake::waitAfter(uint64_t seen, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait_for(lock, limit, [&] { return m_notified != seen; });
}

void HostLoopWake::waitAfter(uint64_t seen) {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [&] { return m_notified != seen; });
}

}  // namespace core
