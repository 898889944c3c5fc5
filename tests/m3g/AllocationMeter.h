#pragma once

#include <cstddef>
#include <cstdint>

namespace m3gtest {

// Counts the bytes the measuring thread holds through the global operator
// new, so a test can bound what one call allocated at its peak. Other
// threads' allocations are theirs alone: a font lookup or a decoder running
// meanwhile does not show in the figure.
class AllocationMeter final {
  public:
    // Starts measuring this thread from the bytes it holds now.
    AllocationMeter();
    // The most bytes this thread held at once since construction, beyond
    // those it held then. Read on the thread that made the meter.
    size_t peak() const;

  private:
    int64_t base;
};

}  // namespace m3gtest
