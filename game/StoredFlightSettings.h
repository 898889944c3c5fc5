#pragma once

#include "game/flight/FlightSettings.h"

namespace game {

// The flight's settings as the shell stores them, and the level file of the
// resource pack.
class StoredFlightSettings final : public FlightSettings {
  public:
    int32_t selectedMission() const override;
    int32_t playerCount() const override;
    bool soundOn() const override;
    void flightStarted() override;
    std::optional<std::vector<int8_t>> levelFile() const override;
};

}  // namespace game
