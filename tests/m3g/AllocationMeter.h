#pragma once

#include <cstddef>

namespace m3gtest {

// Counts the bytes the program holds through the global operator new, so a
// test can bound what one call allocated at its peak.
class AllocationMeter final {
  public:
    // Starts measuring from the bytes held now.
    AllocationMeter();
    // The most bytes held at once since construction, beyond those held then.
    size_t peak() const;

  private:
    size_t base;
};

}  // namespace m3gtest
