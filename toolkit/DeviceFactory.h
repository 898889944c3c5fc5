#pragma once

#include <cstdint>
#include <memory>

namespace toolkit {

class KelvoHighScoreManager;
class KelvoSound;
class KelvoVibra;
class PCCanvas;

// Makes the device services of this build.
class DeviceFactory {
  public:
    static constexpr int32_t MULTI_DEVICE_BUILD = 0;

    // A new canvas; being a Canvas it becomes the host's current one.
    static std::unique_ptr<PCCanvas> getCanvas();
    // A new MP3 sound service with sounds on.
    static std::shared_ptr<KelvoSound> getSound();
    // The local high-score tables.
    static std::unique_ptr<KelvoHighScoreManager> getHighScoreManager();
    // None: this build has no vibration.
    static std::shared_ptr<KelvoVibra> getVibra() { return nullptr; }
};

}  // namespace toolkit
