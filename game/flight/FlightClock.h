#pragma once

#include <cstdint>

namespace game {

// The millisecond clock the flight reads (tap times, help delay, the seed of
// each level start); tests drive their own.
class FlightClock {
  public:
    virtual ~FlightClock() = default;
    virtual int64_t currentTimeMillis() = 0;
};

}  // namespace game
