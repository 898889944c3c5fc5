#pragma once

#include <cstdint>
#include <functional>

namespace host {

// The optional frame-rate cap at the end of a repaint: a frame that ended
// early sleeps the rest of its period (1000 / max fps milliseconds, counted
// from the last mark); a late one goes on at once.
class FrameCap final {
  public:
    using Clock = std::function<int64_t()>;
    using Sleeper = std::function<void(int64_t millis)>;

    // The wall clock and a real sleep unless told otherwise.
    FrameCap();
    FrameCap(Clock now, Sleeper sleep);

    // Ends a frame at maxFps frames a second; no cap when maxFps is 0 or less.
    void endFrame(int32_t maxFps);

    // Time of the last mark in milliseconds; 0 before the first capped frame.
    int64_t maxFpsMillis = 0;

  private:
    Clock m_now;
    Sleeper m_sleep;
};

}  // namespace host
