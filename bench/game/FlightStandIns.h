#pragma once

#include <cstdint>

#include "game/flight/FlightModel.h"

namespace gamebench {

// What a benchmarked flight needs around it: a clock that moves only when
// told, no sound, and text boxes of one page that are never shown.
class StillClock final : public game::FlightClock {
  public:
    int64_t currentTimeMillis() override { return now; }
    int64_t now = 1000000;
};

class QuietSound final : public game::FlightSound {
  public:
    void playMusic(int32_t, int32_t) override {}
    void playSoundFx(int32_t, int32_t) override {}
    void stopAllSounds() override {}
};

class OnePageHost final : public game::FlightHost {
  public:
    bool loadLevelAssets() override { return true; }
    void openTextBox(const game::TextBoxRequest&) override {}
    bool textBoxOnLastPage() override { return true; }
    void pageTextBox(int32_t) override {}
    void removeTextBox() override {}
    void flightFinished() override {}
    void analysisClosed() override {}
    void replayFinished() override {}
};

}  // namespace gamebench
