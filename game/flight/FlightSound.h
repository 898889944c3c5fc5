#pragma once

#include <cstdint>

namespace game {

// What the flight asks of the sound service. The flight checks the sound
// setting itself before asking for a sound.
class FlightSound {
  public:
    static constexpr int32_t PLAY_ONCE = 1;
    static constexpr int32_t LOOP_ENDLESSLY = -1;

    virtual ~FlightSound() = default;
    virtual void playMusic(int32_t resourceId, int32_t loops) = 0;
    virtual void playSoundFx(int32_t resourceId, int32_t loops) = 0;
    virtual void stopAllSounds() = 0;
};

}  // namespace game
