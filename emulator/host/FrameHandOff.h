#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace host {

// The repaint hand-off between the game thread and the window thread. The
// game thread paints inside a paint scope, then hands the frame over and
// sleeps until the window thread has presented it. The window thread can
// hold the game thread: the hold waits for a paint in progress to end, and
// the game thread then parks at the start of its next paint until the last
// hold is released. Closing ends every wait for good, so a game thread that
// waits for a window thread that will never present again does not hang.
class FrameHandOff final {
  public:
    // pending is the host's "a presented frame is pending" flag: set by the
    // hand-over (and by anyone else who wants a present), cleared by presented().
    explicit FrameHandOff(std::atomic<bool>& pending) : m_pending(pending) {}
    FrameHandOff(const FrameHandOff&) = delete;
    FrameHandOff& operator=(const FrameHandOff&) = delete;

    // --- game thread --------------------------------------------------------
    // Waits while a hold is in force, then marks a paint in progress. False,
    // and no paint marked, once closed.
    [[nodiscard]] bool beginPaint();
    void endPaint();
    // Marks a frame pending, calls requestPresent and sleeps until the frame
    // has been presented. False when the hand-off was closed first. Never on
    // the thread that presents.
    [[nodiscard]] bool handOver(const std::function<void()>& requestPresent);

    // --- window thread (or whoever must keep the off-screen image still) -----
    // Holds the game thread; returns once no paint is in progress. Holds nest.
    void hold();
    // Holds only when no paint is in progress at this moment.
    [[nodiscard]] bool tryHold();
    void release();
    // The pending frame has been shown: wakes the game thread.
    void presented();
    // True while the game thread waits at the start of a paint for a hold.
    bool isParked() const;

    // --- closing ---------------------------------------------------------------
    // Ends the game thread's waits now and refuses every later one.
    void close();
    bool isClosed() const;
    // Opens a closed hand-off again, for a host that goes on after a close.
    void reopen();

    // Holds the game thread for a scope (try_to_lock: only if no paint runs).
    class Hold final {
      public:
        explicit Hold(FrameHandOff& handOff) : m_handOff(&handOff) { handOff.hold(); }
        Hold(FrameHandOff& handOff, std::try_to_lock_t)
            : m_handOff(handOff.tryHold() ? &handOff : nullptr) {}
        ~Hold() {
            if (m_handOff) m_handOff->release();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool owns() const { return m_handOff != nullptr; }

      private:
        FrameHandOff* m_handOff;
    };

  private:
    std::atomic<bool>& m_pending;
    mutable std::mutex m_mutex;
    // The game thread waits here for a present, a release or the close.
    std::condition_variable m_gameWake;
    // Holders wait here for the paint in progress to end.
    std::condition_variable m_paintEnded;
    int m_holds = 0;
    bool m_painting = false;
    bool m_parked = false;
    bool m_closed = false;
};

}  // namespace host
