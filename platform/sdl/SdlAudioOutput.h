#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace platform {

// The audio output on SDL2: one 44.1 kHz stereo device, opened when the
// first line is asked for, whose callback pulls the mixer's output. Without a
// usable device every openLine fails with LineUnavailableException.
class SdlAudioOutput final : public AudioOutput {
  public:
    static constexpr int32_t DEVICE_RATE = 44100;

    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    std::shared_ptr<AudioLine> openLine(const AudioFormat& format) override;

  private:
    void ensureDevice();
    static void callback(void* mixer, uint8_t* stream, int bytes);

    // Lines keep the mixer; the device is closed before it goes.
    const std::shared_ptr<AudioMixer> m_mixer;
    std::mutex m_openLock;  // serialises opening the device
    bool m_tried = false;
    std::string m_failure;
    std::unique_ptr<SdlAudioDevice> m_device;
};

}  // namespace platform
