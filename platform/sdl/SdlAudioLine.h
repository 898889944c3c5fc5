#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioLine.h"

namespace platform {

class SdlAudioOutput;

// A line of the SDL output: a ring buffer of about 100 ms that the device
// callback resamples (linear interpolation) and mixes. All state is guarded
// by the output's mixer lock.
class SdlAudioLine final : public AudioLine {
  public:
    SdlAudioLine(std::shared_ptr<SdlAudioOutput> output, int32_t sampleRate, int32_t channels);
    ~SdlAudioLine() override;

    void start() override;
    void stop() override;
    void close() override;
    int32_t write(const int8_t* data, int32_t bytes) override;
    void drain() override;
    int64_t getFramePosition() const override;
    bool hasControl(Control control) const override { return control == Control::LinearVolume; }
    void setVolume(float linear) override;
    void setMasterGain(float) override {}

    // Called by the device callback with the mixer lock held: adds this
    // line's next frames into the stereo accumulator.
    void mixInto(float* accumulator, int32_t frames, int32_t deviceRate);

  private:
    size_t bufferedFrames() const { return m_count; }

    std::shared_ptr<SdlAudioOutput> m_output;
    const int32_t m_sampleRate;
    const int32_t m_channels;
    std::vector<int16_t> m_ring;  // m_capacity frames of m_channels samples
    size_t m_capacity;
    size_t m_head = 0;   // first buffered frame
    size_t m_count = 0;  // buffered frames
    bool m_started = false;
    bool m_closed = false;
    float m_volume = 1.0f;
    int64_t m_framesPlayed = 0;
    // Resampler state: the frame being left and the position towards the next.
    float m_prev[2] = {0, 0};
    double m_frac = 1.0;
    std::condition_variable m_changed;
};

}  // namespace platform
