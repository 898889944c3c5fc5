#pragma once

#include <cstdint>

namespace platform {

// One PCM output line of the audio output: a bounded buffer that the device
// plays from. Closing is final; a closed line accepts nothing.
class AudioLine {
  public:
    enum class Control { LinearVolume, MasterGain };

    virtual ~AudioLine() = default;

    virtual void start() = 0;
    // Pauses playback; buffered audio stays and plays on after start().
    virtual void stop() = 0;
    // Discards what is buffered and releases the line.
    virtual void close() = 0;
    // Blocks while the buffer is full; returns the bytes taken, which is fewer
    // than asked only when the line was closed meanwhile. Whole frames only.
    virtual int32_t write(const int8_t* data, int32_t bytes) = 0;
    // Waits until everything written has been played (at once on a stopped line).
    virtual void drain() = 0;
    // Frames the device has taken from this line so far.
    virtual int64_t getFramePosition() const = 0;

    virtual bool hasControl(Control control) const = 0;
    // Linear factor, 1 is unchanged.
    virtual void setVolume(float linear) = 0;
    virtual void setMasterGain(float decibels) = 0;
};

}  // namespace platform
