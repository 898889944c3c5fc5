#include "platform/raster/PixelBoxes.h"

namespace platform {

void PixelBoxes::add(int32_t y, int32_t x0, int32_t x1) {
    if (x1 <= x0) return;
    if (!m_boxes.empty()) {
        Box& last = m_boxes.back();
        const bool oneRow = last.y1 == last.y0 + 1;
        if (oneRow && y == last.y0 && x0 >= last.x0 && x0 <= last.x1) {
            // On the last run's row, from inside it or right after it.
            if (x1 > last.x1) last.x1 = x1;
            return;
        }
        if (y == last.y1 && x0 == last.x0 && x1 == last.x1) {
            ++last.y1;
            return;
        }
    }
    m_boxes.push_back({x0, y, x1, y + 1});
}

}  // namespace platform
