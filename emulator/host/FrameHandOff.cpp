/*
 * Lets the game thread's painting and the window thread's presenting take turns, using one mutex,
 * a few flags and two condition variables. The game thread runs beginPaint, endPaint and then
 * handOver; the other side puts its work between a hold and a release, and calls presented once a
 * frame is shown. Each wait rechecks its condition under the mutex, so a wake that comes early is
 * not lost.
 */
#include "emulator/host/FrameHandOff.h"

#include "emulator/core/GLContextScope.h"

using core::GLContextScope;

namespace host {

bool FrameHandOff::beginPaint() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_holds > 0 && !m_closed) {
        // Whoever holds may want the GL context this thread keeps.
        GLContextScope::letGo();
        m_parked = true;
        m_gameWake.wait(lock, [this] { return m_holds == 0 || m_closed; });
        m_parked = false;
    }
    if (m_closed) return false;
    m_painting = true;
    return true;
}

void FrameHandOff::endPaint() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_painting = false;
    }
    m_paintEnded.notify_all();
}

bool FrameHandOff::handOver(const std::function<void()>& requestPresent) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed) return false;
        m_pending = true;
    }
    // Called with the mutex free, since presented() locks it and may run before this call returns.
    // The pending flag is already set, so after such an early present the wait below ends at once.
    requestPresent();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_gameWake.wait(lock, [this] { return !m_pending || m_closed; });
    return !m_pending;
}

void FrameHandOff::hold() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counted before the wait, so the game thread parks at its next beginPaint instead of slipping
    // in another paint.
    ++m_holds;
    m_paintEnded.wait(lock, [this] { return !m_painting; });
}

bool FrameHandOff::tryHold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_painting) return false;
    ++m_holds;
    return true;
}

void FrameHandOff::release() {
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        last = --m_holds == 0;
    }
    if (last) m_gameWake.notify_all();
}

void FrameHandOff::presented() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = false;
    }
    m_gameWake.notify_all();
}

bool FrameHandOff::isParked() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parked;
}

void FrameHandOff::close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_gameWake.notify_all();
    m_paintEnded.notify_all();
}

bool FrameHandOff::isClosed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed;
}

void FrameHandOff::reopen() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = false;
}

}  // namespace host
