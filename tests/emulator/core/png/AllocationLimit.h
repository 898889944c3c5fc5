#pragma once

#include <cstddef>

namespace testsupport {

// The largest single operator new request since the last reset.
void resetLargestAllocation();
size_t largestAllocation();

}  // namespace testsupport
