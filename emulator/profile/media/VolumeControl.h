/*
 * Abstract volume control with an integer level and a separate mute flag, leaving storage to the
 * implementation.
 */
#pragma once

#include <cstdint>

#include "emulator/profile/media/Control.h"

namespace media {

class VolumeControl : public Control {
  public:
    virtual int32_t getLevel() = 0;
    virtual bool isMuted() = 0;
    virtual int32_t setLevel(int32_t level) = 0;
    virtual void setMute(bool mute) = 0;
};

}  // namespace media
