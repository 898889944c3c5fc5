#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/null/RecordingAudioLine.h"

namespace platform {

// An audio output without a device: every line it opens is kept for the test
// to inspect, in the order they were opened.
class RecordingAudioOutput final : public AudioOutput {
  public:
    std::shared_ptr<AudioLine> openLine(const AudioFormat& format) override;

    // Lines opened from now on offer these controls.
    void setControls(RecordingAudioLine::Controls controls);
    // Lines opened from now on play at this multiple of real time; 0 plays at once.
    void setSpeed(double speed);
    // While unavailable, openLine fails as it does with no sound card.
    void setUnavailable(bool unavailable);

    std::vector<std::shared_ptr<RecordingAudioLine>> lines() const;

  private:
    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<RecordingAudioLine>> m_lines;
    RecordingAudioLine::Controls m_controls;
    double m_speed = 0;
    bool m_unavailable = false;
};

}  // namespace platform
