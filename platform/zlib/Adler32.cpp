/*
 * Checksums the span in one zlib call; adler32_z takes a size_t length, so no size is cut short.
 */
#include "platform/zlib/Adler32.h"

#include <zlib.h>

namespace platform {

uint32_t adler32(std::span<const uint8_t> bytes) {
    return static_cast<uint32_t>(::adler32_z(::adler32(0L, Z_NULL, 0), bytes.data(), bytes.size()));
}

}  // namespace platform
