#include "m3g/Adler32.h"

#include <algorithm>

namespace m3g {

namespace {

// The most bytes whose sums cannot overflow 32 bits before the next reduction.
constexpr size_t BLOCK = 5552;

}  // namespace

void Adler32::update(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), BLOCK);
        for (const uint8_t b : bytes.first(n)) {
            s1 += b;
            s2 += s1;
        }
        s1 %= ADLER_CONST;
        s2 %= ADLER_CONST;
        bytes = bytes.subspan(n);
    }
}

uint32_t Adler32::getChecksum() const {
    return s1 + (s2 << 16);
}

uint32_t Adler32::of(std::span<const uint8_t> bytes) {
    Adler32 adler;
    adler.update(bytes);
    return adler.getChecksum();
}

}  // namespace m3g
