/*
 * Passes 16-bit samples from a writing thread to the device callback through a ring of frames.
 * write() appends at the tail and blocks while the ring is full; mixInto() takes frames from the
 * head, resamples them to the device rate and adds them to the mix. m_changed wakes waiting
 * writers and drainers when frames leave the ring or the line starts, stops or closes.
 */
#include "platform/sdl/SdlAudioLine.h"

#include <algorithm>

#include "base/Errors.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace platform {

SdlAudioLine::SdlAudioLine(std::shared_ptr<SdlAudioOutput> output, int32_t sampleRate,
                           int32_t channels)
    : m_output(std::move(output)),
      m_sampleRate(sampleRate),
      m_channels(channels),
      m_capacity(static_cast<size_t>(std::max(sampleRate / 10, 256))) {
    // The capacity counts frames, a tenth of a second but at least 256: 44100 Hz gives 4410
    // frames, so 8820 samples in stereo.
    m_ring.resize(m_capacity * static_cast<size_t>(channels));
}

SdlAudioLine::~SdlAudioLine() {
    close();
}

void SdlAudioLine::start() {
    std::lock_guard<std::mutex> guard(m_output->mixerLock());
    m_started = true;
    m_changed.notify_all();
}

void SdlAudioLine::stop() {
    std::lock_guard<std::mutex> guard(m_output->mixerLock());
    m_started = false;
    m_changed.notify_all();
}

void SdlAudioLine::close() {
    std::lock_guard<std::mutex> guard(m_output->mixerLock());
    // A repeated close, such as the destructor's after an explicit one, must not detach the line
    // again.
    if (m_closed) return;
    m_closed = true;
    m_started = false;
    m_count = 0;
    m_output->detach(this);
    m_changed.notify_all();
}

int32_t SdlAudioLine::write(const int8_t* data, int32_t bytes) {
    const int32_t frameBytes = 2 * m_channels;
    if (bytes < 0 || bytes % frameBytes != 0) {
        throw base::IllegalArgumentException(
            "illegal request to write non-integral number of frames");
    }
    const auto* samples = reinterpret_cast<const uint8_t*>(data);
    const size_t frames = static_cast<size_t>(bytes / frameBytes);
    size_t done = 0;
    std::unique_lock<std::mutex> lock(m_output->mixerLock());
    while (done < frames) {
        // Waiting releases the mixer lock, so the callback can take frames and make room. A close
        // ends the wait, and the result then counts only the bytes stored before it.
        m_changed.wait(lock, [&] { return m_closed || m_count < m_capacity; });
        if (m_closed) break;
        size_t n = std::min(frames - done, m_capacity - m_count);
        for (size_t f = 0; f < n; ++f) {
            size_t slot = (m_head + m_count + f) % m_capacity;
            for (int32_t c = 0; c < m_channels; ++c) {
                size_t at =
                    ((done + f) * static_cast<size_t>(m_channels) + static_cast<size_t>(c)) * 2;
                // Little-endian bytes, whatever the host order.
                m_ring[slot * static_cast<size_t>(m_channels) + static_cast<size_t>(c)] =
                    static_cast<int16_t>(samples[at] | (samples[at + 1] << 8));
            }
        }
        m_count += n;
        done += n;
    }
    return static_cast<int32_t>(done * static_cast<size_t>(frameBytes));
}

void SdlAudioLine::drain() {
    std::unique_lock<std::mutex> lock(m_output->mixerLock());
    // A stopped line also ends the wait, since mixInto() takes nothing from it and the ring would
    // not empty.
    m_changed.wait(lock, [&] { return m_closed || !m_started || m_count == 0; });
}

int64_t SdlAudioLine::getFramePosition() const {
    std::lock_guard<std::mutex> guard(m_output->mixerLock());
    return m_framesPlayed;
}

void SdlAudioLine::setVolume(float linear) {
    std::lock_guard<std::mutex> guard(m_output->mixerLock());
    m_volume = linear;
}

void SdlAudioLine::mixInto(float* accumulator, int32_t frames, int32_t deviceRate) {
    if (!m_started) return;
    // Source frames per device frame. At 22050 Hz into 44100 it is 0.5, so each frame is output as
    // itself, then as the midpoint to the next. m_frac starts at 1.0, which makes the first pass
    // load a frame before anything is output.
    const double step = static_cast<double>(m_sampleRate) / deviceRate;
    const size_t before = m_count;
    bool starved = false;
    for (int32_t i = 0; i < frames && !starved; ++i) {
        while (m_frac >= 1.0) {
            if (m_count == 0) {
                starved = true;  // wait for the writer, keep the position
                break;
            }
            const int16_t* frame = &m_ring[m_head * static_cast<size_t>(m_channels)];
            m_prev[0] = frame[0];
            // For mono this is the left sample again, so both sides get it.
            m_prev[1] = frame[m_channels - 1];
            m_head = (m_head + 1) % m_capacity;
            --m_count;
            ++m_framesPlayed;
            m_frac -= 1.0;
        }
        if (!starved) {
            // With nothing buffered after m_prev, its level is held.
            float next[2] = {m_prev[0], m_prev[1]};
            if (m_count > 0) {
                const int16_t* frame = &m_ring[m_head * static_cast<size_t>(m_channels)];
                next[0] = frame[0];
                next[1] = frame[m_channels - 1];
            }
            const auto t = static_cast<float>(m_frac);
            accumulator[2 * i] += (m_prev[0] + (next[0] - m_prev[0]) * t) * m_volume;
            accumulator[2 * i + 1] += (m_prev[1] + (next[1] - m_prev[1]) * t) * m_volume;
            m_frac += step;
        }
    }
    if (m_count != before) m_changed.notify_all();
}

}  // namespace platform
