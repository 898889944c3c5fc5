#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace platform {

class SdlAudioLine;

// The audio output on SDL2: one 44.1 kHz stereo device, opened when the
// first line is asked for, onto which every open line is mixed. Without a
// usable device every openLine fails with LineUnavailableException.
class SdlAudioOutput final : public AudioOutput,
                             public std::enable_shared_from_this<SdlAudioOutput> {
  public:
    static constexpr int32_t DEVICE_RATE = 44100;
    static constexpr int32_t DEVICE_CHANNELS = 2;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    std::shared_ptr<AudioLine> openLine(const AudioFormat& format) override;

    // The lock that guards the device's line list and every line's buffer.
    std::mutex& mixerLock() { return m_lock; }
    void detach(SdlAudioLine* line);

  private:
    void ensureDevice();
    static void callback(void* self, uint8_t* stream, int len);
    void mix(int16_t* out, int32_t frames);

    std::mutex m_openLock;  // serialises opening the device
    bool m_tried = false;
    std::string m_failure;
    uint32_t m_device = 0;

    std::mutex m_lock;
    std::vector<SdlAudioLine*> m_lines;
    std::vector<float> m_accumulator;
};

}  // namespace platform
