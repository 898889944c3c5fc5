#pragma once

#include <stdexcept>

namespace bench {

// A step a driven program did not reach: the benchmark ends with an error.
struct NotReached : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace bench
