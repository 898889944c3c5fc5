#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioLine.h"

namespace platform {

class AudioMixer;

// A line of an AudioMixer: a bounded ring buffer of about 100 ms that the
// mixer resamples to the device rate and scales by the line's volume. Writers
// block while the buffer is full, until there is room for the rest of what
// they write or for half the buffer. All state is guarded by the mixer's lock.
class MixerLine final : public AudioLine {
  public:
    // The controls a line offers; a control it does not offer is ignored.
    struct Controls {
        bool linearVolume = true;
        bool masterGain = false;
    };

    ~MixerLine() override;
    MixerLine(const MixerLine&) = delete;
    MixerLine& operator=(const MixerLine&) = delete;

    void start() override;
    void stop() override;
    void close() override;
    int32_t write(const int8_t* data, int32_t bytes) override;
    void drain() override;
    int64_t getFramePosition() const override;
    bool hasControl(Control control) const override;
    void setVolume(float linear) override;
    void setMasterGain(float decibels) override;

    const AudioFormat& format() const { return m_format; }
    size_t capacityFrames() const { return m_capacity; }

  private:
    friend class AudioMixer;
    MixerLine(std::shared_ptr<AudioMixer> mixer, const AudioFormat& format, Controls controls);

    // With the mixer lock held.
    bool playable() const { return m_started && m_count > 0; }
    void mixInto(float* accumulator, int32_t frames, int32_t deviceRate);
    void closeLocked();

    std::shared_ptr<AudioMixer> m_mixer;
    const AudioFormat m_format;
    const Controls m_controls;
    std::vector<int16_t> m_ring;  // m_capacity frames of m_format.channels samples
    size_t m_capacity;
    size_t m_head = 0;         // first buffered frame
    size_t m_count = 0;        // buffered frames
    size_t m_writerWants = 0;  // room a blocked writer waits for; 0: none waits
    bool m_started = false;
    bool m_closed = false;
    float m_volume = 1.0f;
    float m_gainFactor = 1.0f;
    int64_t m_framesPlayed = 0;
    // Resampler state: the frame being left and the position towards the next.
    float m_prev[2] = {0, 0};
    double m_frac = 1.0;
    std::condition_variable m_changed;
};

}  // namespace platform
