#pragma once

#include <cstdint>

namespace platform {

// A stream of audio bytes in a known format.
class PcmStream {
  public:
    virtual ~PcmStream() = default;
    // Up to count bytes; the number read, or -1 at the end.
    virtual int32_t read(int8_t* buffer, int32_t count) = 0;
};

}  // namespace platform
