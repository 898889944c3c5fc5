#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "base/Errors.h"
#include "m3g/Loader.h"
#include "platform/zlib/Adler32.h"

namespace {

void load(std::span<const uint8_t> bytes) {
    try {
        m3g::Loader::load(
            std::span<const int8_t>(reinterpret_cast<const int8_t*>(bytes.data()), bytes.size()),
            0);
    } catch (const base::Exception&) {
        // Refusing the input is the expected outcome; only crashes and leaks count.
    }
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}

// Rewrites each section's checksum to match its bytes, so that mutations get
// past the checksum to the objects behind it. False when nothing changed.
bool fixChecksums(std::vector<uint8_t>& b) {
    bool changed = false;
    size_t at = 12;
    while (at + 9 <= b.size()) {
        const uint32_t total = get32(b, at + 1);
        if (total < 13 || total > b.size() - at) {
            break;
        }
        const size_t end = at + total - 4;
        const uint32_t sum = platform::adler32(std::span<const uint8_t>(b).subspan(at, end - at));
        if (get32(b, end) != sum) {
            for (int i = 0; i < 4; ++i) {
                b[end + size_t(i)] = static_cast<uint8_t>(sum >> (8 * i));
            }
            changed = true;
        }
        at += total;
    }
    return changed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loading a background prints a line; a million of them only slow the run.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    load(std::span<const uint8_t>(data, size));
    std::vector<uint8_t> fixed(data, data + size);
    if (fixChecksums(fixed)) {
        load(fixed);
    }
    return 0;
}
