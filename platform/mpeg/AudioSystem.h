#pragma once

#include <memory>

#include "base/Errors.h"
#include "base/Streams.h"
#include "platform/audio/AudioFormat.h"
#include "platform/mpeg/AudioInputStream.h"
#include "platform/mpeg/PcmStream.h"

namespace platform {

ZAVROSK_EXCEPTION(UnsupportedAudioFileException, base::Exception);

// Opens byte streams as audio: WAV with 16-bit PCM directly, MPEG audio
// (MPEG 1, 2 and 2.5, Layers I to III) through libmpg123.
class AudioSystem {
  public:
    // Recognises the stream's encoding and returns its audio data. Raises
    // UnsupportedAudioFileException for anything else.
    static std::shared_ptr<AudioInputStream> getAudioInputStream(
        std::shared_ptr<base::InputStream> stream);

    // The source converted to 'target' (16-bit PCM at the source's rate and
    // channel count): the source itself when it already is, else a decoder
    // that reads it from where it stands.
    static std::shared_ptr<PcmStream> getAudioInputStream(const AudioFormat& target,
                                                          std::shared_ptr<AudioInputStream> source);
};

}  // namespace platform
