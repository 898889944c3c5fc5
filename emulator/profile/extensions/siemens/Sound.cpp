/*
 * Accepts tone requests and returns at once without playing anything.
 */
#include "emulator/profile/extensions/siemens/Sound.h"

namespace extensions::siemens {

void Sound::playTone(int32_t, int32_t) {}

}  // namespace extensions::siemens
