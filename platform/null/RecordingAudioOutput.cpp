#include "platform/null/RecordingAudioOutput.h"

namespace platform {

std::shared_ptr<AudioLine> RecordingAudioOutput::openLine(const AudioFormat& format) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_unavailable) throw LineUnavailableException("no audio output: no device");
    if (!format.isPcm16()) throw LineUnavailableException("line format not supported");
    auto line = std::make_shared<RecordingAudioLine>(format, m_controls, m_speed);
    m_lines.push_back(line);
    return line;
}

void RecordingAudioOutput::setControls(RecordingAudioLine::Controls controls) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_controls = controls;
}

void RecordingAudioOutput::setSpeed(double speed) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_speed = speed;
}

void RecordingAudioOutput::setUnavailable(bool unavailable) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_unavailable = unavailable;
}

std::vector<std::shared_ptr<RecordingAudioLine>> RecordingAudioOutput::lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

}  // namespace platform
