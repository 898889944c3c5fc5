#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioOutput.h"

namespace platform {

namespace {
[[noreturn]] void fail() {
    throw LineUnavailableException(std::string("no audio output: ") + SDL_GetError());
}
}  // namespace

SdlAudioDevice::Subsystem::Subsystem() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) fail();
}

SdlAudioDevice::Subsystem::~Subsystem() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioDevice::SdlAudioDevice(int32_t rate, int32_t channels, Callback callback, void* userData) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 512;  // about 12 ms per callback at 44.1 kHz
    want.callback = callback;
    want.userdata = userData;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the hardware's format, so the
    // callback always sees 'want'.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) fail();
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(m_device);
}

void SdlAudioDevice::resume() {
    SDL_PauseAudioDevice(m_device, 0);
}

}  // namespace platform
