/*
 * Drops each tone request at once, without sound or waiting.
 */
#include "emulator/profile/vendor/siemens/Sound.h"

namespace vendor::siemens {

void Sound::playTone(int32_t, int32_t) {}

}  // namespace vendor::siemens
