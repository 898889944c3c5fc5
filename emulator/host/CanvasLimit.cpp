#include "emulator/host/CanvasLimit.h"

#include <algorithm>

namespace host {

bool CanvasLimit::fits(int64_t width, int64_t height, int64_t zoom) {
    // A zoom below one shows the canvas as it is.
    return std::max(width, height) * std::max<int64_t>(1, zoom) <= MAX_CANVAS_SIDE;
}

}  // namespace host
