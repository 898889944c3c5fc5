#pragma once

#include <cstdint>

namespace toolkit {

// The sound service: music and one effect at a time, by resource id.
class KelvoSound {
  public:
    static constexpr int32_t CONTINUOUS_LOOPING = -1;

    virtual ~KelvoSound() = default;
    virtual bool getSoundsEnabled() = 0;
    virtual void loadSound(int32_t resourceId) = 0;
    virtual void playMusic(int32_t resourceId, int32_t loops) = 0;
    virtual void playSoundFx(int32_t resourceId, int32_t loops) = 0;
    virtual void setSound(bool on) = 0;
    virtual void stopAllSounds() = 0;
    virtual void stopMusic() = 0;
    virtual void stopSoundFx() = 0;
};

}  // namespace toolkit
