/*
 * Defines the player interface: life cycle, looping, media time and listeners, on top of the
 * control lookup. The state constants are what getState reports.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/profile/media/Controllable.h"
#include "emulator/profile/media/PlayerListener.h"

namespace media {

class Player : public Controllable {
  public:
    // The live states rise from 100 to 400 and CLOSED lies below them all, so a test such as state
    // >= REALIZED also excludes closed players.
    static constexpr int32_t UNREALIZED = 100;
    static constexpr int32_t REALIZED = 200;
    static constexpr int32_t PREFETCHED = 300;
    static constexpr int32_t STARTED = 400;
    static constexpr int32_t CLOSED = 0;
    // Negative, so it cannot be mistaken for a real time or duration, which start at 0.
    static constexpr int64_t TIME_UNKNOWN = -1;

    virtual void addPlayerListener(std::shared_ptr<PlayerListener> listener) = 0;
    virtual void close() = 0;
    virtual void deallocate() = 0;
    virtual std::u16string getContentType() = 0;
    virtual int64_t getDuration() = 0;
    virtual int64_t getMediaTime() = 0;
    virtual int32_t getState() = 0;
    virtual void prefetch() = 0;
    virtual void realize() = 0;
    virtual void removePlayerListener(std::shared_ptr<PlayerListener> listener) = 0;
    virtual void setLoopCount(int32_t count) = 0;
    virtual int64_t setMediaTime(int64_t now) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace media
