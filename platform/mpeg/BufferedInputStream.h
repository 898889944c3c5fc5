#pragma once

#include <memory>
#include <vector>

#include "platform/mpeg/MarkableInputStream.h"

namespace platform {

// Makes a forward-only source markable: what the source gives after the mark
// is kept, up to the read limit, so the reader can go back to the mark.
class BufferedInputStream final : public MarkableInputStream {
  public:
    explicit BufferedInputStream(std::shared_ptr<base::InputStream> source);

    int32_t read(int8_t* buffer, int32_t count) override;
    void mark(int32_t readLimit) override;
    void reset() override;

  private:
    std::shared_ptr<base::InputStream> m_source;
    std::vector<int8_t> m_buffer;  // bytes read since the mark
    size_t m_position = 0;         // read position within m_buffer
    bool m_marked = false;
    size_t m_limit = 0;
};

}  // namespace platform
