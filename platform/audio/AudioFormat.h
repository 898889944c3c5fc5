#pragma once

#include <cstdint>

namespace platform {

// The layout of a sample stream. Output lines take only signed 16-bit
// little-endian PCM; the decoders also describe their encoded sources with it.
struct AudioFormat {
    enum class Encoding { PcmSigned, PcmUnsigned, Mpeg };

    Encoding encoding = Encoding::PcmSigned;
    int32_t sampleRate = 44100;
    int32_t sampleSizeInBits = 16;
    int32_t channels = 2;
    bool bigEndian = false;

    // Signed 16-bit little-endian PCM at the given rate and channel count.
    static AudioFormat pcm16(int32_t sampleRate, int32_t channels) {
        return AudioFormat{Encoding::PcmSigned, sampleRate, 16, channels, false};
    }

    int32_t frameSize() const {
        return encoding == Encoding::Mpeg ? -1 : sampleSizeInBits / 8 * channels;
    }
    bool isPcm16() const {
        return encoding == Encoding::PcmSigned && sampleSizeInBits == 16 && !bigEndian;
    }
    bool operator==(const AudioFormat&) const = default;
};

}  // namespace platform
