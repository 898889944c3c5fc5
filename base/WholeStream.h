#pragma once

#include <cstdint>
#include <vector>

#include "base/Streams.h"

namespace base {

// Appends everything up to the end of the stream to out. When a read throws,
// out keeps what was read before it.
void readWholeStream(InputStream& in, std::vector<int8_t>& out);

}  // namespace base
