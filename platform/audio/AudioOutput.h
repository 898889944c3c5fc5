#pragma once

#include <memory>

#include "base/Errors.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioLine.h"

namespace platform {

ZAVROSK_EXCEPTION(LineUnavailableException, base::Exception);

// The audio output: hands out lines that are mixed onto one device.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    // A new, open but not started line for the format (signed 16-bit
    // little-endian PCM). Raises LineUnavailableException when there is no
    // device or the format is not playable.
    virtual std::shared_ptr<AudioLine> openLine(const AudioFormat& format) = 0;

    // The process-wide output the players use; none until one is installed.
    // The players share it, so the process state holds a share too; a reset
    // lets go of that share.
    static std::shared_ptr<AudioOutput> getDefault();
    static void setDefault(std::shared_ptr<AudioOutput> output);
};

}  // namespace platform
