/*
 * Buffers PCM frames from a writer in a ring and adds them, resampled and scaled, to a mixer's
 * accumulator. The write side appends behind m_count and the mix side takes from m_head. Line
 * state is guarded by the mixer's single lock, not one per line. m_changed wakes blocked writers
 * and drains, while the mixer's m_playable signals that a started line may have audio.
 */
#include "platform/audio/MixerLine.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/Errors.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

MixerLine::MixerLine(std::shared_ptr<AudioMixer> mixer, const AudioFormat& format,
                     Controls controls)
    : m_mixer(std::move(mixer)),
      m_format(format),
      m_controls(controls),
      m_capacity(static_cast<size_t>(std::max(format.sampleRate / 10, 256))) {
    // Room for a tenth of a second, at least 256 frames: 44100 Hz gives 4410, 2000 Hz gives 256.
    // Capacity, head and count are in frames, so only the storage is multiplied by the channels.
    m_ring.resize(m_capacity * static_cast<size_t>(format.channels));
}

// The mixer lists its lines by raw pointer, so this one must be off the list before its memory
// goes.
MixerLine::~MixerLine() {
    close();
}

void MixerLine::start() {
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    if (m_closed) return;
    m_started = true;
    m_changed.notify_all();
    m_mixer->m_playable.notify_all();
}

void MixerLine::stop() {
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    m_started = false;
    m_changed.notify_all();
}

void MixerLine::close() {
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    closeLocked();
}

// The caller holds the mixer's lock. This erases from m_lines, so it must not run inside a plain
// loop over that list.
void MixerLine::closeLocked() {
    if (m_closed) return;
    m_closed = true;
    m_started = false;
    m_count = 0;
    // Closing is final: the buffer goes now, not when the last owner lets go.
    std::vector<int16_t>().swap(m_ring);
    auto& lines = m_mixer->m_lines;
    lines.erase(std::remove(lines.begin(), lines.end(), this), lines.end());
    // Releases a writer waiting for room and a drain, which both check m_closed on waking.
    m_changed.notify_all();
}

int32_t MixerLine::write(const int8_t* data, int32_t bytes) {
    const int32_t frameBytes = m_format.frameSize();
    if (bytes < 0 || bytes % frameBytes != 0) {
        throw base::IllegalArgumentException(
            "illegal request to write non-integral number of frames");
    }
    const auto* samples = reinterpret_cast<const uint8_t*>(data);
    const size_t channels = static_cast<size_t>(m_format.channels);
    const size_t frames = static_cast<size_t>(bytes / frameBytes);
    size_t done = 0;
    std::unique_lock<std::mutex> lock(m_mixer->m_lock);
    while (done < frames) {
        // Woken once there is room for the rest or for half the buffer, not
        // at every frame the device takes.
        const size_t wanted = std::min(frames - done, std::max<size_t>(1, m_capacity / 2));
        // The wait can end because wanted never exceeds the capacity: with 4410 frames, a
        // remainder of 5000 waits for 2205 free, one of 1000 for 1000. On a stopped line it lasts
        // until start or close.
        while (!m_closed && m_capacity - m_count < wanted) {
            m_writerWants = wanted;
            m_changed.wait(lock);
        }
        m_writerWants = 0;
        if (m_closed) break;
        const size_t n = std::min(frames - done, m_capacity - m_count);
        for (size_t f = 0; f < n; ++f) {
            // Wraps past the end: head 4400, count 20 and capacity 4410 put the next frame in slot
            // 10.
            const size_t slot = (m_head + m_count + f) % m_capacity;
            for (size_t c = 0; c < channels; ++c) {
                const size_t at = ((done + f) * channels + c) * 2;
                // Little-endian bytes, whatever the host order.
                m_ring[slot * channels + c] =
                    static_cast<int16_t>(samples[at] | (samples[at + 1] << 8));
            }
        }
        m_count += n;
        done += n;
        if (m_started) m_mixer->m_playable.notify_all();
    }
    return static_cast<int32_t>(done * static_cast<size_t>(frameBytes));
}

void MixerLine::drain() {
    std::unique_lock<std::mutex> lock(m_mixer->m_lock);
    m_changed.wait(lock, [&] { return m_closed || !m_started || m_count == 0; });
}

int64_t MixerLine::getFramePosition() const {
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    return m_framesPlayed;
}

bool MixerLine::hasControl(Control control) const {
    return control == Control::LinearVolume ? m_controls.linearVolume : m_controls.masterGain;
}

void MixerLine::setVolume(float linear) {
    if (!m_controls.linearVolume) return;
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    m_volume = linear;
}

void MixerLine::setMasterGain(float decibels) {
    if (!m_controls.masterGain) return;
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    // Decibels to an amplitude factor: 0 gives 1, -20 gives 0.1. It multiplies with the linear
    // volume.
    m_gainFactor = static_cast<float>(std::pow(10.0, decibels / 20.0));
}

// Takes no lock, so the caller must hold the mixer's. It adds to the accumulator and does not
// clear it.
void MixerLine::mixInto(float* accumulator, int32_t frames, int32_t deviceRate) {
    if (!m_started) return;
    // Source frames per device frame: 22050 Hz on a 44100 Hz device gives 0.5, so each source
    // frame spans two outputs.
    const double step = static_cast<double>(m_format.sampleRate) / deviceRate;
    const size_t channels = static_cast<size_t>(m_format.channels);
    const float scale = m_volume * m_gainFactor;
    const size_t before = m_count;
    for (int32_t i = 0; i < frames; ++i) {
        // m_frac is the position between m_prev and the frame at m_head; each whole step consumes
        // one frame from the ring.
        while (m_frac >= 1.0) {
            if (m_count == 0) {
                // Starved: wait for the writer and keep the position.
                if (m_count != before) m_changed.notify_all();
                return;
            }
            const int16_t* frame = &m_ring[m_head * channels];
            m_prev[0] = frame[0];
            // For mono this is index 0 again, so both sides get the same sample.
            m_prev[1] = frame[channels - 1];
            m_head = (m_head + 1) % m_capacity;
            --m_count;
            ++m_framesPlayed;
            m_frac -= 1.0;
        }
        // With the ring empty, next equals m_prev and the last sample is held.
        float next[2] = {m_prev[0], m_prev[1]};
        if (m_count > 0) {
            const int16_t* frame = &m_ring[m_head * channels];
            next[0] = frame[0];
            next[1] = frame[channels - 1];
        }
        const auto t = static_cast<float>(m_frac);
        accumulator[2 * i] += (m_prev[0] + (next[0] - m_prev[0]) * t) * scale;
        accumulator[2 * i + 1] += (m_prev[1] + (next[1] - m_prev[1]) * t) * scale;
        m_frac += step;
    }
    // A drain waits for the last frame, a writer for the room it asked for.
    const bool writerFits = m_writerWants > 0 && m_capacity - m_count >= m_writerWants;
    if (m_count != before && (m_count == 0 || writerFits)) m_changed.notify_all();
}

}  // namespace platform
