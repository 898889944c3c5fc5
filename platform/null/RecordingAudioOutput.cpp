/*
 * A background thread plays the part of the sound card: it sleeps until the mixer has something to
 * play, then mixes frames into a scratch block whose contents it never reads, either without pause
 * or paced by a steady clock. Lines are opened on the same mixer, and each one is both returned
 * and kept in a list. The settings for new lines and that list share one mutex, while the speed is
 * atomic, so the device thread reads it without the lock.
 */
#include "platform/null/RecordingAudioOutput.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
constexpr int32_t BLOCK_FRAMES = 4096;
}

RecordingAudioOutput::RecordingAudioOutput()
    : m_mixer(AudioMixer::create(DEVICE_RATE)),
      m_device([this](std::stop_token stop) { runDevice(stop); }) {}

RecordingAudioOutput::~RecordingAudioOutput() {
    // The member's own destructor would stop the thread only after this body; joining here means
    // no mix is running when the lines are closed.
    m_device.request_stop();
    m_device.join();
    // Lines may outlive the output; none of their writers waits for a device
    // that is gone.
    m_mixer->closeAllLines();
}

std::shared_ptr<AudioLine> RecordingAudioOutput::openLine(const AudioFormat& format) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_unavailable) throw LineUnavailableException("no audio output: no device");
    auto line =
        std::make_shared<RecordingAudioLine>(m_mixer->openLine(format, m_controls), m_keepSamples);
    m_lines.push_back(line);
    return line;
}

void RecordingAudioOutput::setControls(RecordingAudioLine::Controls controls) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_controls = controls;
}

void RecordingAudioOutput::setSpeed(double speed) {
    m_speed = std::max(speed, 0.0);
}

void RecordingAudioOutput::setUnavailable(bool unavailable) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_unavailable = unavailable;
}

void RecordingAudioOutput::setKeepSamples(bool keep) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_keepSamples = keep;
}

std::vector<std::shared_ptr<RecordingAudioLine>> RecordingAudioOutput::lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

bool RecordingAudioOutput::tick(std::stop_token stop) {
    std::unique_lock<std::mutex> lock(m_tickLock);
    // The predicate is constantly false, so the wait ends when the millisecond is over or, at
    // once, on a stop request.
    m_tick.wait_for(lock, stop, std::chrono::milliseconds(1), [] { return false; });
    return !stop.stop_requested();
}

void RecordingAudioOutput::runDevice(std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    std::vector<int16_t> block(static_cast<size_t>(BLOCK_FRAMES) * AudioMixer::DEVICE_CHANNELS);
    // Idle until something plays; the clock starts again after every pause.
    while (m_mixer->waitUntilPlayable(stop)) {
        const double speed = m_speed.load();
        if (speed <= 0) {
            m_mixer->mix(block.data(), BLOCK_FRAMES);
            continue;
        }
        const auto started = Clock::now();
        int64_t mixed = 0;
        bool playing = true;
        // A changed speed leaves this loop so that the clock restarts; otherwise the new rate
        // would also apply to the time already played.
        while (playing && m_speed.load() == speed && tick(stop)) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
            // At speed 2, 10 ms after the start 0.01 * 44100 * 2 = 882 frames are due; a late
            // wake-up is caught up in blocks.
            const auto due = static_cast<int64_t>(elapsed * DEVICE_RATE * speed);
            while (playing && mixed < due) {
                const auto n = static_cast<int32_t>(std::min<int64_t>(due - mixed, BLOCK_FRAMES));
                playing = m_mixer->mix(block.data(), n);
                mixed += n;
            }
        }
    }
}

}  // namespace platform
