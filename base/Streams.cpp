/*
 * The default skip and the single-byte read, both built on the subclass's block read.
 */
#include "base/Streams.h"

namespace base {

int64_t InputStream::skip(int64_t count) {
    int8_t scratch[512];
    int64_t skipped = 0;
    while (skipped < count) {
        int64_t want = count - skipped;
        int32_t n = read(scratch, static_cast<int32_t>(want < 512 ? want : 512));
        // A count of 0 also stops the loop, which could otherwise spin.
        if (n <= 0) break;
        skipped += n;
    }
    return skipped;
}

int32_t InputStream::read() {
    int8_t b;
    // The unsigned cast makes byte 0xFF read as 255, distinct from -1.
    return read(&b, 1) == 1 ? static_cast<uint8_t>(b) : -1;
}

}  // namespace base
