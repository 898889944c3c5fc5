#pragma once

#include <memory>
#include <vector>

#include "base/Streams.h"

namespace platform {

// Buffers what its source gives after a mark, so the reader can go back to
// the mark as long as no more than the read limit was read since.
class MarkableInputStream final : public base::InputStream {
  public:
    explicit MarkableInputStream(std::shared_ptr<base::InputStream> source);

    int32_t read(int8_t* buffer, int32_t count) override;
    void mark(int32_t readLimit);
    // Back to the mark; IOException when there is none or it was invalidated.
    void reset();
    bool markSupported() const { return true; }

  private:
    std::shared_ptr<base::InputStream> m_source;
    std::vector<int8_t> m_buffer;  // bytes read since the mark
    size_t m_position = 0;         // read position within m_buffer
    bool m_marked = false;
    size_t m_limit = 0;
};

}  // namespace platform
