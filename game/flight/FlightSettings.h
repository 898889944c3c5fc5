#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// What the flight reads from the saved settings and the resource pack, and
// the one mark it leaves in the settings, so the flight itself needs neither.
class FlightSettings {
  public:
    virtual ~FlightSettings() = default;
    virtual int32_t selectedMission() const = 0;
    virtual int32_t playerCount() const = 0;
    virtual bool soundOn() const = 0;
    // A flight starts from its cannon: "continue" is offered again.
    virtual void flightStarted() = 0;
    // The level file "117"; nothing when the pack lacks it.
    virtual std::optional<std::vector<int8_t>> levelFile() const = 0;
};

}  // namespace game
