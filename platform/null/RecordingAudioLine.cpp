/*
 * Every line operation goes to the wrapped mixer line first, and only then is its effect noted in
 * fields guarded by m_lock. The lock is not held during the mixer call, so a write or drain that
 * blocks there does not hold up a test reading the recorded state. The getters return copies taken
 * under the same lock, which later writes do not change.
 */
#include "platform/null/RecordingAudioLine.h"

namespace platform {

RecordingAudioLine::RecordingAudioLine(std::shared_ptr<MixerLine> line, bool keepSamples)
    : m_line(std::move(line)), m_keepSamples(keepSamples) {}

void RecordingAudioLine::start() {
    m_line->start();
    std::lock_guard<std::mutex> guard(m_lock);
    // Closing is final for the flag: a start after close leaves it false.
    m_started = !m_closed;
}

void RecordingAudioLine::stop() {
    m_line->stop();
    std::lock_guard<std::mutex> guard(m_lock);
    m_started = false;
}

void RecordingAudioLine::close() {
    m_line->close();
    std::lock_guard<std::mutex> guard(m_lock);
    m_closed = true;
    m_started = false;
}

int32_t RecordingAudioLine::write(const int8_t* data, int32_t bytes) {
    const int32_t taken = m_line->write(data, bytes);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_keepSamples) {
        const auto* b = reinterpret_cast<const uint8_t*>(data);
        // Only the bytes the mixer line took are kept, paired low byte first; with 5 taken, two
        // samples are stored and the fifth byte is dropped. Reading them unsigned keeps a low byte
        // of 0xFF from overwriting the high one: FF 00 gives 255, not -1.
        for (int32_t i = 0; i + 1 < taken; i += 2)
            m_samples.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
    }
    // Reset even when nothing was taken.
    m_drained = false;
    m_writers.insert(std::this_thread::get_id());
    return taken;
}

void RecordingAudioLine::drain() {
    m_line->drain();
    std::lock_guard<std::mutex> guard(m_lock);
    // Set only once the mixer line's drain has returned.
    m_drained = true;
}

int64_t RecordingAudioLine::getFramePosition() const {
    return m_line->getFramePosition();
}

bool RecordingAudioLine::hasControl(Control control) const {
    return m_line->hasControl(control);
}

void RecordingAudioLine::setVolume(float linear) {
    m_line->setVolume(linear);
    std::lock_guard<std::mutex> guard(m_lock);
    m_volume = linear;
}

void RecordingAudioLine::setMasterGain(float decibels) {
    m_line->setMasterGain(decibels);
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

std::set<std::thread::id> RecordingAudioLine::writers() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_writers;
}

}  // namespace platform
