#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/MixerLine.h"

namespace platform {

// Mixes every open line onto one stereo 16-bit device: each line is resampled
// to the device rate by linear interpolation, scaled by its volume, summed and
// clipped. The device's thread pulls mixed frames with mix(); a writer blocks
// while its line's buffer is full, so the device's pace is the writers' pace.
// The backends own the device; nothing here knows one.
class AudioMixer final : public std::enable_shared_from_this<AudioMixer> {
  public:
    static constexpr int32_t DEVICE_CHANNELS = 2;

    static std::shared_ptr<AudioMixer> create(int32_t deviceRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int32_t deviceRate() const { return m_deviceRate; }

    // A new open, not started line for 16-bit PCM, mono or stereo. Raises
    // LineUnavailableException for any other format.
    std::shared_ptr<MixerLine> openLine(const AudioFormat& format, MixerLine::Controls controls);

    // Fills 'frames' interleaved stereo frames; silence where nothing plays.
    // Returns whether any line had audio to give.
    bool mix(int16_t* out, int32_t frames);

    // Blocks until a started line has buffered audio; false when 'stop' is
    // requested first.
    bool waitUntilPlayable(std::stop_token stop);

    // Closes every open line: for a device that is gone, so that no writer
    // waits for it forever.
    void closeAllLines();

  private:
    friend class MixerLine;
    explicit AudioMixer(int32_t deviceRate) : m_deviceRate(deviceRate) {}

    const int32_t m_deviceRate;
    std::mutex m_lock;  // the line list and every line's state
    std::condition_variable_any m_playable;
    std::vector<MixerLine*> m_lines;
    std::vector<float> m_accumulator;
};

}  // namespace platform
