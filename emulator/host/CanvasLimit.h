#pragma once

#include <cstdint>

namespace host {

// The largest canvas the host shows: the canvas at its zoom may be at most
// MAX_CANVAS_SIDE window pixels on each side, which is what a window, its
// streaming texture and the off-screen image can hold without asking for
// gigabytes. The launcher refuses a start beyond it and the zoom key stops
// short of it.
class CanvasLimit final {
  public:
    static constexpr int32_t MAX_CANVAS_SIDE = 8192;

    // Whether a width x height canvas at the zoom stays within the limit.
    static bool fits(int64_t width, int64_t height, int64_t zoom);
};

}  // namespace host
