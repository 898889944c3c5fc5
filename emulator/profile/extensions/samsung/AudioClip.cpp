/*
 * Gives every clip operation an empty body and reports the feature as unsupported, so constructing
 * or playing a clip has no effect.
 */
#include "emulator/profile/extensions/samsung/AudioClip.h"

namespace extensions::samsung {

AudioClip::AudioClip(int32_t, const std::u16string&) {}
AudioClip::AudioClip(int32_t, const std::vector<int8_t>&, int32_t, int32_t) {}

bool AudioClip::isSupported() {
    return false;
}
void AudioClip::play(int32_t, int32_t) {}
void AudioClip::pause() {}
void AudioClip::resume() {}
void AudioClip::stop() {}

}  // namespace extensions::samsung
