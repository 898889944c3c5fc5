/*
 * Declares a sound object whose only instance field here is its gain. Its methods are virtual, so
 * a subclass can replace them, while the format and concurrency queries are static and need no
 * object.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Object.h"

namespace extensions::nokia {

// A forward declaration is enough, because the class appears here only as a pointer.
class SoundListener;

// Nokia's sound: it keeps its gain and reports its calls, but never plays.
class Sound : public base::Object {
  public:
    static constexpr int32_t FORMAT_TONE = 1, FORMAT_WAV = 5;
    static constexpr int32_t SOUND_PLAYING = 0, SOUND_STOPPED = 1, SOUND_UNINITIALIZED = 3;

    Sound(int32_t frequency, int64_t duration);
    Sound(const std::vector<int8_t>& data, int32_t type);

    static int32_t getConcurrentSoundCount(int32_t type);
    // None.
    static std::optional<std::vector<int32_t>> getSupportedFormats();

    virtual int32_t getGain();
    virtual void setGain(int32_t gain);
    virtual int32_t getState();
    virtual void play(int32_t loop);
    virtual void stop();
    virtual void resume();
    virtual void release();
    virtual void init(int32_t frequency, int64_t duration);
    virtual void init(const std::vector<int8_t>& data, int32_t type);
    // The listener is not kept, so it need not outlive the call.
    virtual void setSoundListener(SoundListener* listener);
    virtual int32_t initRingingTone();
    virtual int32_t initToneBuzzer();
    virtual int32_t convertGain(int32_t gain);

    // The value getGain reports until setGain is first called.
    int32_t emuGain = 100;

  private:
    static void announce();
};

}  // namespace extensions::nokia
