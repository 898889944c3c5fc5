#include "platform/sdl/SdlAudioOutput.h"

namespace platform {

SdlAudioOutput::SdlAudioOutput() : m_mixer(AudioMixer::create(DEVICE_RATE)) {}

SdlAudioOutput::~SdlAudioOutput() {
    m_device.reset();
    // Lines may outlive the output; none of their writers waits for a device
    // that is gone.
    m_mixer->closeAllLines();
}

void SdlAudioOutput::ensureDevice() {
    std::lock_guard<std::mutex> guard(m_openLock);
    if (m_tried) {
        if (!m_device) throw LineUnavailableException(m_failure);
        return;
    }
    m_tried = true;
    try {
        m_device = std::make_unique<SdlAudioDevice>(DEVICE_RATE, AudioMixer::DEVICE_CHANNELS,
                                                    &SdlAudioOutput::callback, m_mixer.get());
    } catch (const LineUnavailableException& e) {
        m_failure = e.getMessage();
        throw;
    }
    m_device->resume();
}

std::shared_ptr<AudioLine> SdlAudioOutput::openLine(const AudioFormat& format) {
    // Refuse an unplayable format before touching the device.
    auto line = m_mixer->openLine(format, MixerLine::Controls{});
    ensureDevice();
    return line;
}

void SdlAudioOutput::callback(void* mixer, uint8_t* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->mix(reinterpret_cast<int16_t*>(stream),
                                         bytes / (2 * AudioMixer::DEVICE_CHANNELS));
}

}  // namespace platform
