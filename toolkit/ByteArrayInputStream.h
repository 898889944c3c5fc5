/*
 * Serves an owned byte vector as an input stream, with a single position marking what has been
 * consumed.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Streams.h"

namespace toolkit {

// A stream over bytes held in memory.
class ByteArrayInputStream final : public base::InputStream {
  public:
    // Taken by value and moved, so a caller that passes a temporary avoids a copy.
    explicit ByteArrayInputStream(std::vector<int8_t> bytes) : m_bytes(std::move(bytes)) {}

    int32_t read(int8_t* buffer, int32_t count) override;
    int64_t skip(int64_t count) override;
    int32_t available() override { return static_cast<int32_t>(m_bytes.size() - m_position); }

  private:
    std::vector<int8_t> m_bytes;
    size_t m_position = 0;
};

}  // namespace toolkit
