#pragma once

#include <cstdint>

#include "emulator/profile/rms/RecordStore.h"

namespace rmstest {

// The payload the kill writer stores for a sequence number: the number in its
// first four bytes, then a pattern derived from it.
inline rms::Bytes payloadFor(int32_t seq, size_t size) {
    rms::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<int8_t>((static_cast<uint32_t>(seq) * 31u + i * 7u) & 0xFF);
    }
    for (int k = 0; k < 4 && static_cast<size_t>(k) < size; ++k) {
        bytes[k] = static_cast<int8_t>((static_cast<uint32_t>(seq) >> (24 - 8 * k)) & 0xFF);
    }
    return bytes;
}

// The sequence number of an undamaged payload, -1 for anything else.
inline int32_t sequenceOf(const rms::Bytes& payload) {
    if (payload.size() < 4) return -1;
    uint32_t seq = 0;
    for (int k = 0; k < 4; ++k) seq = (seq << 8) | static_cast<uint8_t>(payload[k]);
    const auto value = static_cast<int32_t>(seq);
    return payloadFor(value, payload.size()) == payload ? value : -1;
}

}  // namespace rmstest
