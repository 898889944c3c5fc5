/*
 * Drains a stream into a vector in chunks of up to 4096 bytes.
 */
#include "base/WholeStream.h"

namespace base {

void readWholeStream(InputStream& in, std::vector<int8_t>& out) {
    int8_t chunk[4096];
    for (;;) {
        const int32_t n = in.read(chunk, static_cast<int32_t>(sizeof chunk));
        // A count of 0 is not the end: it appends nothing and reads again.
        if (n < 0) return;
        out.insert(out.end(), chunk, chunk + n);
    }
}

}  // namespace base
