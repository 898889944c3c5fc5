#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace core {

// The rows of a display a frame has set so far with opaque fills across its
// whole width, as one band: a frame that begins so (a sky of stripes, a
// backdrop) owes the clear only to the rows outside it.
class CoveredRows {
  public:
    // Nothing covered, as at the start of a frame.
    void reset() { m_top = m_bottom = 0; }
    bool empty() const { return m_bottom <= m_top; }
    // Adds the rows [top, bottom); false, and nothing changes, when they
    // neither touch nor overlap the band (an empty range touches nothing).
    bool add(int32_t top, int32_t bottom);
    // The rows of [0, height) outside the band, as [top, bottom) ranges.
    std::vector<std::pair<int32_t, int32_t>> uncovered(int32_t height) const;

  private:
    int32_t m_top = 0, m_bottom = 0;
};

}  // namespace core
