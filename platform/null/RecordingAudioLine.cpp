#include "platform/null/RecordingAudioLine.h"

#include "base/Errors.h"

namespace platform {

RecordingAudioLine::RecordingAudioLine(const AudioFormat& format, Controls controls, double speed)
    : m_format(format), m_controls(controls), m_speed(speed) {}

void RecordingAudioLine::start() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_started = true;
    m_changed.notify_all();
}

void RecordingAudioLine::stop() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_started = false;
    m_clockRunning = false;
    m_changed.notify_all();
}

void RecordingAudioLine::close() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_closed = true;
    m_started = false;
    m_changed.notify_all();
}

int32_t RecordingAudioLine::write(const int8_t* data, int32_t bytes) {
    const int32_t frameBytes = m_format.frameSize();
    if (bytes < 0 || bytes % frameBytes != 0) {
        throw base::IllegalArgumentException(
            "illegal request to write non-integral number of frames");
    }
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_closed) return 0;
    const auto* b = reinterpret_cast<const uint8_t*>(data);
    for (int32_t i = 0; i + 1 < bytes; i += 2)
        m_samples.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
    m_drained = false;
    if (m_speed > 0) {
        // Pace the writer as a device would: the samples so far are due at
        // their play time divided by the speed.
        if (!m_clockRunning) {
            m_clockStart = std::chrono::steady_clock::now();
            m_clockRunning = true;
        }
        const double frames = static_cast<double>(m_samples.size()) / m_format.channels;
        const auto due = m_clockStart +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(frames / m_format.sampleRate / m_speed));
        m_changed.wait_until(lock, due, [&] { return m_closed; });
    }
    return bytes;
}

void RecordingAudioLine::drain() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_drained = true;
}

int64_t RecordingAudioLine::getFramePosition() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int64_t>(m_samples.size()) / m_format.channels;
}

bool RecordingAudioLine::hasControl(Control control) const {
    return control == Control::LinearVolume ? m_controls.linearVolume : m_controls.masterGain;
}

void RecordingAudioLine::setVolume(float linear) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_volume = linear;
}

void RecordingAudioLine::setMasterGain(float decibels) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_gain = decibels;
}

std::vector<int16_t> RecordingAudioLine::samples() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_samples;
}

float RecordingAudioLine::volume() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_volume;
}

std::optional<float> RecordingAudioLine::masterGain() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_gain;
}

bool RecordingAudioLine::isStarted() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_started;
}

bool RecordingAudioLine::isClosed() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_closed;
}

bool RecordingAudioLine::wasDrained() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_drained;
}

}  // namespace platform
