#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/null/RecordingAudioLine.h"

namespace platform {

// An audio output without a device: its lines are mixed as on a device by a
// thread of its own that stands in for the device's clock, and every line it
// opens is kept for the test to inspect, in the order they were opened.
class RecordingAudioOutput final : public AudioOutput {
  public:
    static constexpr int32_t DEVICE_RATE = 44100;

    RecordingAudioOutput();
    ~RecordingAudioOutput() override;
    RecordingAudioOutput(const RecordingAudioOutput&) = delete;
    RecordingAudioOutput& operator=(const RecordingAudioOutput&) = delete;

    std::shared_ptr<AudioLine> openLine(const AudioFormat& format) override;

    // Lines opened from now on offer these controls.
    void setControls(RecordingAudioLine::Controls controls);
    // From now on the device plays at this multiple of real time; 0 (the
    // default) takes audio as fast as it is written.
    void setSpeed(double speed);
    // While unavailable, openLine fails as it does with no sound card.
    void setUnavailable(bool unavailable);
    // Whether lines opened from now on keep their samples (they do by default).
    void setKeepSamples(bool keep);

    std::vector<std::shared_ptr<RecordingAudioLine>> lines() const;

  private:
    void runDevice(std::stop_token stop);
    // Sleeps for about a millisecond; false when asked to stop.
    bool tick(std::stop_token stop);

    const std::shared_ptr<AudioMixer> m_mixer;
    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<RecordingAudioLine>> m_lines;
    RecordingAudioLine::Controls m_controls;
    bool m_unavailable = false;
    bool m_keepSamples = true;
    std::atomic<double> m_speed{0};
    std::mutex m_tickLock;
    std::condition_variable_any m_tick;
    std::jthread m_device;  // last: stopped and joined before the rest goes
};

}  // namespace platform
