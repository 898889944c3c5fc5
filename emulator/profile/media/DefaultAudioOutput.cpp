#include "emulator/profile/media/DefaultAudioOutput.h"

#include "base/Errors.h"

namespace media {

std::shared_ptr<platform::AudioOutput> DefaultAudioOutput::get() {
    auto output = platform::AudioOutput::getDefault();
    // The executable installs its backend at start-up; without one there is no sound.
    if (!output) throw base::IOException("no audio output installed");
    return output;
}

}  // namespace media
