#pragma once

#include <cstdint>

namespace platform {

// zlib's CRC-32 (the one PNG chunks carry); start from 0 and chain by passing
// the previous value.
uint32_t crc32(uint32_t previous, const int8_t* data, int32_t length);

}  // namespace platform
