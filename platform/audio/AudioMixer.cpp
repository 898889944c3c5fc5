/*
 * Sums the lines into a float accumulator and hands the device clipped 16-bit stereo. One mutex
 * guards the line list and the lines' playing state, so mix() takes turns with start(), write()
 * and close(). The list holds raw pointers: openLine() adds them and closeLocked() removes them,
 * while a line keeps its mixer alive through a shared pointer.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioOutput.h"

namespace platform {

std::shared_ptr<AudioMixer> AudioMixer::create(int32_t deviceRate) {
    if (deviceRate < 1000 || deviceRate > 192000)
        throw base::IllegalArgumentException("device rate out of range");
    // openLine() calls shared_from_this(), which needs a shared owner; make_shared cannot reach
    // the private constructor.
    return std::shared_ptr<AudioMixer>(new AudioMixer(deviceRate));
}

std::shared_ptr<MixerLine> AudioMixer::openLine(const AudioFormat& format,
                                                MixerLine::Controls controls) {
    if (!format.isPcm16() || format.channels < 1 || format.channels > 2 ||
        format.sampleRate < 1000 || format.sampleRate > 192000) {
        throw LineUnavailableException("line format not supported");
    }
    auto line = std::shared_ptr<MixerLine>(new MixerLine(shared_from_this(), format, controls));
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(line.get());
    return line;
}

bool AudioMixer::mix(int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    const size_t samples = static_cast<size_t>(std::max(frames, 0)) * DEVICE_CHANNELS;
    bool played = false;
    m_accumulator.assign(samples, 0.0f);
    for (MixerLine* line : m_lines) {
        // Asked before mixInto() empties the buffer, so a line that gives its last frames now
        // still counts as played.
        played = line->playable() || played;
        line->mixInto(m_accumulator.data(), frames, m_deviceRate);
    }
    for (size_t i = 0; i < samples; ++i) {
        // Clipping follows the full sum: two lines at 30000 make 60000, which becomes 32767
        // instead of wrapping to a negative sample.
        const float v = std::clamp(m_accumulator[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
    return played;
}

bool AudioMixer::waitUntilPlayable(std::stop_token stop) {
    std::unique_lock<std::mutex> lock(m_lock);
    const bool playable = m_playable.wait(lock, stop, [&] {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [](const MixerLine* line) { return line->playable(); });
    });
    // A stop asked for before the wait still wins over a playable line.
    return playable && !stop.stop_requested();
}

void AudioMixer::closeAllLines() {
    std::lock_guard<std::mutex> guard(m_lock);
    // Closing detaches the line from m_lines.
    const std::vector<MixerLine*> open = m_lines;
    // The lock is already held and not recursive, so close() would deadlock here.
    for (MixerLine* line : open) line->closeLocked();
}

}  // namespace platform
