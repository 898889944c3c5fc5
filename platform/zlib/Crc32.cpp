/*
 * Extends a running CRC-32 through zlib; an empty input returns the previous value, so the chain
 * is kept.
 */
#include "platform/zlib/Crc32.h"

#include <zlib.h>

namespace platform {

uint32_t crc32(uint32_t previous, const int8_t* data, int32_t length) {
    if (length <= 0) return previous;
    return static_cast<uint32_t>(
        ::crc32(previous, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(length)));
}

}  // namespace platform
