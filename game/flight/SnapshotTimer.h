#pragma once

#include <cstdint>

namespace game {

// The photo of a stunt: a still moment, the flash, the picture loading and
// the picture shown. Each step waits until a frame of the one before has
// been painted.
class SnapshotTimer {
  public:
    static constexpr int32_t STATE_STILL = 0, STATE_FLASH = 1, STATE_PICTURE_LOADING = 2,
                             STATE_PICTURE_SHOW = 3;
    static constexpr int32_t STILL_TIME = 300, FLASH_TIME = 500, PICTURE_TIME = 1500;

    // A stunt of the given kind was photographed. The still lasts shorter the
    // higher the combo; a replay starts at the flash.
    void start(int32_t kind, int32_t points, bool replay, int32_t comboPower);
    // One pass of dt ms; true when the photo is over and the flight goes on.
    bool step(int32_t dt, bool replay);
    // A frame of the photo as it stands has been painted.
    void framePainted() { m_canChangeSnapShotState = true; }
    // A new flight: the photo is back to its still.
    void reset() {
        m_snapShotState = STATE_STILL;
        m_snapShotTime = 0;
    }

    int32_t m_currentSnapShot = 0;
    int32_t m_snapShotTime = 0;
    int32_t m_snapShotState = STATE_STILL;
    int32_t m_snapShotPoints = 0;
    bool m_canChangeSnapShotState = false;
};

}  // namespace game
