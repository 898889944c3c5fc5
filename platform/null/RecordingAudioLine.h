#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioLine.h"

namespace platform {

// A line of the recording output: keeps every sample written and the volume
// in force. With a speed it takes samples at that multiple of real time, so
// writes block as on a device; without one it takes them at once.
class RecordingAudioLine final : public AudioLine {
  public:
    struct Controls {
        bool linearVolume = true;
        bool masterGain = false;
    };

    RecordingAudioLine(const AudioFormat& format, Controls controls, double speed);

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
    std::vector<int16_t> samples() const;
    // The linear volume set on the line, 1 when none was set.
    float volume() const;
    // The master gain set on the line, if one was.
    std::optional<float> masterGain() const;
    bool isStarted() const;
    bool isClosed() const;
    bool wasDrained() const;

  private:
    const AudioFormat m_format;
    const Controls m_controls;
    const double m_speed;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int16_t> m_samples;
    float m_volume = 1.0f;
    std::optional<float> m_gain;
    bool m_started = false;
    bool m_closed = false;
    bool m_drained = false;
    std::chrono::steady_clock::time_point m_clockStart;
    bool m_clockRunning = false;
};

}  // namespace platform
