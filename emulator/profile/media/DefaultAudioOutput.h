#pragma once

#include <memory>

#include "platform/audio/AudioOutput.h"

namespace media {

// The audio output the players play on: the one installed as the process
// default (the tests install a recording one), else the SDL output.
class DefaultAudioOutput {
  public:
    static std::shared_ptr<platform::AudioOutput> get();
};

}  // namespace media
