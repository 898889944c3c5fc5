#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Runs of pixels, as ShapeSpans hands them out, gathered into as few
// rectangles as follow from the order they come in: a run that repeats the
// last one on the next row makes it taller, and a run that starts where the
// last one of its row ends (the next pixel of an outline) makes it longer.
// What another back end draws as one quad each.
class PixelBoxes {
  public:
    // [x0, x1) x [y0, y1) in raster pixels.
    struct Box {
        int32_t x0, y0, x1, y1;
        bool operator==(const Box&) const = default;
    };

    void add(int32_t y, int32_t x0, int32_t x1);
    // A span sink for ShapeSpans.
    auto adder() {
        return [this](int32_t y, int32_t x0, int32_t x1) { add(y, x0, x1); };
    }
    const std::vector<Box>& boxes() const { return m_boxes; }
    bool empty() const { return m_boxes.empty(); }

  private:
    std::vector<Box> m_boxes;
};

}  // namespace platform
