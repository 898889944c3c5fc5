#pragma once

#include <vector>

#include "tests/game/flight/FlightDriver.h"

namespace flighttest {

// One scripted flight per mission 0..12, each accomplishing its mission
// (the high-score level has none) with the career open up to it.
const std::vector<FlightScript>& missionScripts();

// The tests' flight: the driver over the built-in archive with sound on and
// one player, its stand-ins recording every sound and text box.
struct FlightRig : FlightDriver {
    FlightRig();
    ~FlightRig();
};

}  // namespace flighttest
