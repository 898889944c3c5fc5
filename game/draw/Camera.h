#pragma once

#include <cstdint>

namespace game {

// The camera a frame is drawn with: the flight's, moved by the landing
// shake's jitter. x is the left edge in screen pixels, y the bottom altitude.
struct Camera {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 800;
    int32_t height = 600;

    // Screen position of a world object at screen coordinates (sx, sy).
    int32_t toScreenX(int32_t sx) const { return sx - x; }
    int32_t toScreenY(int32_t sy) const { return height - sy + y; }
};

}  // namespace game
