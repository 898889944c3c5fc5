#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioLine.h"
#include "platform/audio/MixerLine.h"

namespace platform {

// A line of the recording output: a mixer line that also keeps every sample
// written to it and the volume set on it, for the test to inspect.
class RecordingAudioLine final : public AudioLine {
  public:
    using Controls = MixerLine::Controls;

    // keepSamples false: the line plays and counts, but keeps no samples.
    RecordingAudioLine(std::shared_ptr<MixerLine> line, bool keepSamples);

    void start() override;
    void stop() override;
    void close() override;
    int32_t write(const int8_t* data, int32_t bytes) override;
    void drain() override;
    int64_t getFramePosition() const override;
    bool hasControl(Control control) const override;
    void setVolume(float linear) override;
    void setMasterGain(float decibels) override;

    const AudioFormat& format() const { return m_line->format(); }
    std::vector<int16_t> samples() const;
    // The linear volume set on the line, 1 when none was set.
    float volume() const;
    // The master gain set on the line, if one was.
    std::optional<float> masterGain() const;
    bool isStarted() const;
    bool isClosed() const;
    // Whether drain() was called since the last write.
    bool wasDrained() const;
    // The threads that wrote to the line.
    std::set<std::thread::id> writers() const;

  private:
    const std::shared_ptr<MixerLine> m_line;
    const bool m_keepSamples;
    mutable std::mutex m_lock;
    std::vector<int16_t> m_samples;
    float m_volume = 1.0f;
    std::optional<float> m_gain;
    bool m_started = false;
    bool m_closed = false;
    bool m_drained = false;
    std::set<std::thread::id> m_writers;
};

}  // namespace platform
