#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlAudioLine.h"

namespace platform {

SdlAudioOutput::~SdlAudioOutput() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::ensureDevice() {
    std::lock_guard<std::mutex> guard(m_openLock);
    if (m_tried) {
        if (m_device == 0) throw LineUnavailableException(m_failure);
        return;
    }
    m_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_failure = std::string("no audio output: ") + SDL_GetError();
        throw LineUnavailableException(m_failure);
    }
    SDL_AudioSpec want{};
    want.freq = DEVICE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = DEVICE_CHANNELS;
    want.samples = 512;  // about 12 ms per callback
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to the hardware's format, so the mixer always sees 'want'.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        m_failure = std::string("no audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw LineUnavailableException(m_failure);
    }
    SDL_PauseAudioDevice(m_device, 0);
}

std::shared_ptr<AudioLine> SdlAudioOutput::openLine(const AudioFormat& format) {
    if (!format.isPcm16() || format.channels < 1 || format.channels > 2 ||
        format.sampleRate < 1000 || format.sampleRate > 192000) {
        throw LineUnavailableException("line format not supported");
    }
    ensureDevice();
    auto line =
        std::make_shared<SdlAudioLine>(shared_from_this(), format.sampleRate, format.channels);
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(line.get());
    return line;
}

void SdlAudioOutput::detach(SdlAudioLine* line) {
    // Called with the mixer lock held.
    m_lines.erase(std::remove(m_lines.begin(), m_lines.end(), line), m_lines.end());
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int len) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    output->mix(reinterpret_cast<int16_t*>(stream), len / (2 * DEVICE_CHANNELS));
}

void SdlAudioOutput::mix(int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    const size_t samples = static_cast<size_t>(frames) * DEVICE_CHANNELS;
    if (m_lines.empty()) {
        std::fill(out, out + samples, int16_t{0});
        return;
    }
    m_accumulator.assign(samples, 0.0f);
    for (SdlAudioLine* line : m_lines) line->mixInto(m_accumulator.data(), frames, DEVICE_RATE);
    for (size_t i = 0; i < samples; ++i) {
        float v = std::clamp(m_accumulator[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
}

}  // namespace platform
