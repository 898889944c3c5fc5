#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/audio/AudioFormat.h"
#include "platform/mpeg/PcmStream.h"

struct mpg123_handle_struct;

namespace platform {

class AudioInputStream;

// MPEG audio to 16-bit PCM through libmpg123, gapless: the encoder's delay
// and padding recorded in the stream's info frame are cut, so a looped track
// joins without a gap.
class MpegDecoder final : public PcmStream {
  public:
    using Reader = std::function<int32_t(int8_t*, int32_t)>;

    // Decodes 'source' from where it stands to 'target' (the stream's rate
    // and channel count, 16-bit signed little-endian).
    MpegDecoder(std::shared_ptr<AudioInputStream> source, const AudioFormat& target);
    ~MpegDecoder() override;
    MpegDecoder(const MpegDecoder&) = delete;
    MpegDecoder& operator=(const MpegDecoder&) = delete;

    int32_t read(int8_t* buffer, int32_t count) override;

    // Whether the bytes that 'reader' gives start with MPEG audio (after any
    // ID3v2 tag), and its format if so. Garbage before the first frame is
    // not skipped, so data that merely contains a frame-like pattern fails.
    static std::optional<AudioFormat> probe(const Reader& reader);

  private:
    enum class Mode { Probe, Decode };
    MpegDecoder(Reader reader, Mode mode, const AudioFormat* target);
    static long readCallback(void* handle, void* buffer, size_t count);

    std::shared_ptr<AudioInputStream> m_source;
    Reader m_reader;
    mpg123_handle_struct* m_handle = nullptr;
    bool m_ended = false;
};

}  // namespace platform
