/*
 * Accepts the handset's sound calls without producing audio. The constructors and the two
 * capability queries report the class to the debug output, while the playback calls log a line of
 * their own. No playback state is kept, so play, stop and release may come in any order; the gain
 * is the one value remembered between calls.
 */
#include "emulator/profile/extensions/nokia/Sound.h"

#include <string>

#include "emulator/core/DebugOutput.h"

namespace extensions::nokia {

using core::DebugOutput;

void Sound::announce() {
    DebugOutput::announceClassOpen("com.nokia.mid.sound.Sound");
}

Sound::Sound(int32_t, int64_t) {
    announce();
}

Sound::Sound(const std::vector<int8_t>&, int32_t type) {
    announce();
    DebugOutput::printlnClassOpen("Nokia Sound created from byte[], type:" + std::to_string(type));
}

int32_t Sound::getConcurrentSoundCount(int32_t) {
    announce();
    return 0;
}

std::optional<std::vector<int32_t>> Sound::getSupportedFormats() {
    announce();
    // No value at all, which callers must tell apart from an empty list.
    return std::nullopt;
}

int32_t Sound::getGain() {
    return emuGain;
}

void Sound::setGain(int32_t gain) {
    // Stored without clamping, so getGain returns exactly what was set.
    emuGain = gain;
    DebugOutput::printlnClassOpen("Nokia Sound.setGain(" + std::to_string(gain) + ")");
}

int32_t Sound::getState() {
    return 0;
}

void Sound::play(int32_t loop) {
    DebugOutput::printlnClassOpen("Nokia Sound.play() loop:" + std::to_string(loop));
}

void Sound::stop() {
    DebugOutput::printlnClassOpen("Nokia Sound.stop()");
}
void Sound::resume() {
    DebugOutput::printlnClassOpen("Nokia Sound.resume()");
}
void Sound::release() {
    DebugOutput::printlnClassOpen("Nokia Sound.release()");
}
void Sound::init(int32_t, int64_t) {}
void Sound::init(const std::vector<int8_t>&, int32_t) {}
void Sound::setSoundListener(SoundListener*) {}
int32_t Sound::initRingingTone() {
    return 0;
}
int32_t Sound::initToneBuzzer() {
    return 15;
}
int32_t Sound::convertGain(int32_t) {
    return 0;
}

}  // namespace extensions::nokia
