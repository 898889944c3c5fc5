#pragma once

#include <cstdint>

#include "base/Streams.h"

namespace platform {

// A byte stream that can go back to a marked position, as long as no more
// than the mark's read limit has been read since.
class MarkableInputStream : public base::InputStream {
  public:
    virtual void mark(int32_t readLimit) = 0;
    // Back to the mark; IOException when there is none or it was invalidated.
    virtual void reset() = 0;
    bool markSupported() const { return true; }
};

}  // namespace platform
