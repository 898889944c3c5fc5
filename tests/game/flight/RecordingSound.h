#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/flight/FlightSound.h"

namespace flighttest {

// Sound that plays nothing. It writes what the flight asked for into its log
// only when asked to record, so a benchmark's loop does no logging.
class RecordingSound final : public game::FlightSound {
  public:
    void playMusic(int32_t id, int32_t loops) override {
        if (recording) log.push_back("music " + std::to_string(id) + " " + std::to_string(loops));
    }
    void playSoundFx(int32_t id, int32_t) override {
        if (recording) log.push_back("fx " + std::to_string(id));
    }
    void stopAllSounds() override {
        if (recording) log.push_back("stop");
    }

    bool recording = false;
    std::vector<std::string> log;
};

}  // namespace flighttest
