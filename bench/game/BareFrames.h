#pragma once

// What the bare SDL program shows, for the program itself and for the
// benchmarks that look for it in its window: 0xRRGGBB pixels, rows top to
// bottom, 800 x 600.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int32_t BARE_WIDTH = 800, BARE_HEIGHT = 600;

// The first frame: a grey field with a black bar in rows 300..339.
inline uint32_t bareFirstFramePixel(int32_t x, int32_t y) {
    return y >= 300 && y < 340 && x >= 100 && x < 700 ? 0x000000u : 0x808080u;
}

// The paced frames: a fixed pattern with one white row that moves down a
// row every pass, so that every frame differs from the one before.
inline uint32_t barePacedPixel(int32_t x, int32_t y) {
    return (uint32_t(x * 3) << 8 | uint32_t(y)) & 0xFFFFFFu;
}

constexpr uint32_t BARE_MOVING_ROW = 0xFFFFFFu;

inline int32_t bareMovingRow(int64_t pass) {
    return static_cast<int32_t>(pass % BARE_HEIGHT);
}

// Whether a picture of the window (anything with width, height and at(x, y))
// shows such a frame: every tenth pixel of every tenth row is checked, and
// for the paced frames a row may be the white one.
template <typename Picture>
bool showsBareFirstFrame(const Picture& picture) {
    if (picture.width < BARE_WIDTH || picture.height < BARE_HEIGHT) return false;
    for (int32_t y = 5; y < BARE_HEIGHT; y += 10)
        for (int32_t x = 5; x < BARE_WIDTH; x += 10)
            if (picture.at(x, y) != bareFirstFramePixel(x, y)) return false;
    return true;
}

template <typename Picture>
bool showsBarePacedFrame(const Picture& picture) {
    if (picture.width < BARE_WIDTH || picture.height < BARE_HEIGHT) return false;
    for (int32_t y = 5; y < BARE_HEIGHT; y += 10) {
        const bool white = picture.at(5, y) == BARE_MOVING_ROW;
        for (int32_t x = 5; x < BARE_WIDTH; x += 10) {
            const uint32_t pixel = picture.at(x, y);
            if (white ? pixel != BARE_MOVING_ROW : pixel != barePacedPixel(x, y)) return false;
        }
    }
    return true;
}

}  // namespace bench
