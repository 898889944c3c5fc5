#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioFormat.h"
#include "platform/mpeg/MarkableInputStream.h"
#include "platform/mpeg/PcmStream.h"

namespace platform {

// A source's audio data in its own format (PCM, or MPEG frames for the
// decoder), positioned at its start and bounded by its length when known.
class AudioInputStream final : public PcmStream {
  public:
    // length: the data's bytes, or -1 to read to the source's end.
    AudioInputStream(std::shared_ptr<MarkableInputStream> source, const AudioFormat& format,
                     int64_t length);

    const AudioFormat& getFormat() const { return m_format; }
    int32_t read(int8_t* buffer, int32_t count) override;
    void mark(int32_t readLimit);
    void reset();
    bool markSupported() const { return m_source->markSupported(); }

  private:
    std::shared_ptr<MarkableInputStream> m_source;
    AudioFormat m_format;
    int64_t m_remaining;
    int64_t m_remainingAtMark;
};

}  // namespace platform
