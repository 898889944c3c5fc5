#pragma once

#include <cstdint>

#include "game/flight/FlightClock.h"

namespace flighttest {

// The flight's clock, moved only by the one who drives the flight.
class ManualClock final : public game::FlightClock {
  public:
    int64_t currentTimeMillis() override { return now; }
    int64_t now = 1000000;
};

}  // namespace flighttest
