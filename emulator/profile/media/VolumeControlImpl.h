#pragma once

#include <atomic>
#include <cstdint>

#include "emulator/profile/media/VolumeControl.h"

namespace media {

// Stores the level unchanged (no clamping); players read it when a pass
// starts. The mute flag is stored only.
class VolumeControlImpl final : public VolumeControl {
  public:
    int32_t getLevel() override;
    bool isMuted() override;
    int32_t setLevel(int32_t level) override;
    void setMute(bool mute) override;

    // Read by the playback thread, so atomic.
    std::atomic<int32_t> emuLevel{100};
    std::atomic<bool> emuIsMuted{false};
};

}  // namespace media
