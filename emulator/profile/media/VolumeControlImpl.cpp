/*
 * Keeps level and mute flag in two independent atomics, so muting leaves the level unchanged and
 * setLevel() returns its argument.
 */
#include "emulator/profile/media/VolumeControlImpl.h"

namespace media {

int32_t VolumeControlImpl::getLevel() {
    return emuLevel.load();
}

bool VolumeControlImpl::isMuted() {
    return emuIsMuted.load();
}

int32_t VolumeControlImpl::setLevel(int32_t level) {
    emuLevel.store(level);
    return level;
}

void VolumeControlImpl::setMute(bool mute) {
    emuIsMuted.store(mute);
}

}  // namespace media
