#pragma once

#include <cstdint>
#include <span>

namespace platform {

// zlib's Adler-32 of the bytes (the checksum zlib streams and scene file
// sections carry), from the initial value 1.
uint32_t adler32(std::span<const uint8_t> bytes);

}  // namespace platform
