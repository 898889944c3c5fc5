#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "emulator/profile/media/Player.h"
#include "emulator/profile/media/VolumeControlImpl.h"

namespace media {

// What the MP3 and the MIDI player share: the state, the one volume control,
// and the operations that behave alike in both. No operation checks the
// state; events are never sent.
class PlayerBase : public Player {
  public:
    void addPlayerListener(std::shared_ptr<PlayerListener> listener) override;
    std::u16string getContentType() override;
    // The volume control for "VolumeControl", else none.
    std::shared_ptr<Control> getControl(std::u16string_view type) override;
    std::shared_ptr<Controls> getControls() override;
    int64_t getDuration() override;
    int64_t getMediaTime() override;
    int32_t getState() override;
    void prefetch() override;
    void realize() override;
    void removePlayerListener(std::shared_ptr<PlayerListener> listener) override;
    int64_t setMediaTime(int64_t now) override;

    // Written by the application's thread and by the player's own threads.
    std::atomic<int32_t> state{UNREALIZED};
    const std::shared_ptr<VolumeControlImpl> volumeControl = std::make_shared<VolumeControlImpl>();
};

}  // namespace media
