#pragma once

#include <memory>

#include "platform/audio/AudioOutput.h"

namespace media {

// The audio output the players play on: the one the executable installed as
// the process default (SDL in the applications, a recording one in tests).
// Raises IOException when none is installed.
class DefaultAudioOutput {
  public:
    static std::shared_ptr<platform::AudioOutput> get();
};

}  // namespace media
