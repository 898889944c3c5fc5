#include "emulator/profile/media/DefaultAudioOutput.h"

#include <mutex>

#include "platform/sdl/SdlAudioOutput.h"

namespace media {

std::shared_ptr<platform::AudioOutput> DefaultAudioOutput::get() {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    auto output = platform::AudioOutput::getDefault();
    if (!output) {
        output = std::make_shared<platform::SdlAudioOutput>();
        platform::AudioOutput::setDefault(output);
    }
    return output;
}

}  // namespace media
