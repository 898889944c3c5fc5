#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mpeg/MarkableInputStream.h"

namespace platform {

// A seekable view of bytes held in memory. Marking remembers a position and
// going back to it is a seek, so replaying the bytes never copies them.
class MemoryInputStream final : public MarkableInputStream {
  public:
    explicit MemoryInputStream(std::shared_ptr<const std::vector<int8_t>> bytes);

    int32_t read(int8_t* buffer, int32_t count) override;
    int64_t skip(int64_t count) override;
    int32_t available() override;
    void mark(int32_t readLimit) override;
    void reset() override;

  private:
    // With a mark set: drops it once more than its limit lies behind it.
    void checkMark();

    const std::shared_ptr<const std::vector<int8_t>> m_bytes;
    size_t m_position = 0;
    bool m_marked = false;
    size_t m_mark = 0;
    size_t m_limit = 0;
};

}  // namespace platform
