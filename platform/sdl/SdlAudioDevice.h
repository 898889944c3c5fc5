#pragma once

#include <cstdint>

namespace platform {

// SDL's audio subsystem and one open playback device of signed 16-bit
// samples, released in reverse order. The callback runs on SDL's audio
// thread from resume() until the device is closed; closing waits for a
// callback in progress, so its user data may go right after.
class SdlAudioDevice final {
  public:
    using Callback = void (*)(void* userData, uint8_t* stream, int bytes);

    // Raises LineUnavailableException when there is no usable device.
    SdlAudioDevice(int32_t rate, int32_t channels, Callback callback, void* userData);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void resume();

  private:
    // Holds the subsystem for as long as the device, and for the device's
    // failed opening too.
    class Subsystem final {
      public:
        Subsystem();
        ~Subsystem();
        Subsystem(const Subsystem&) = delete;
        Subsystem& operator=(const Subsystem&) = delete;
    };

    Subsystem m_subsystem;
    uint32_t m_device = 0;
};

}  // namespace platform
