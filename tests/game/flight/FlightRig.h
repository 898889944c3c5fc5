#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/PackPictureSizes.h"
#include "game/StoredFlightSettings.h"
#include "game/flight/FlightModel.h"

namespace flighttest {

class ManualClock final : public game::FlightClock {
  public:
    int64_t currentTimeMillis() override { return now; }
    int64_t now = 1000000;
};

class RecordingSound final : public game::FlightSound {
  public:
    void playMusic(int32_t id, int32_t loops) override {
        log.push_back("music " + std::to_string(id) + " " + std::to_string(loops));
    }
    void playSoundFx(int32_t id, int32_t) override { log.push_back("fx " + std::to_string(id)); }
    void stopAllSounds() override { log.push_back("stop"); }
    std::vector<std::string> log;
};

// Text boxes of a fixed page count; counts what the flight hands over.
class ScriptedHost final : public game::FlightHost {
  public:
    bool loadLevelAssets() override { return true; }
    void openTextBox(const game::TextBoxRequest& box) override {
        opened.push_back(box);
        page = 0;
    }
    bool textBoxOnLastPage() override { return page >= pages - 1; }
    void pageTextBox(int32_t direction) override { page = std::max(0, page + direction); }
    void removeTextBox() override { ++removed; }
    void flightFinished() override { ++finished; }
    void analysisClosed() override { ++analysisClosedCount; }
    void replayFinished() override { ++replaysFinished; }

    int32_t pages = 1;
    int32_t page = 0;
    std::vector<game::TextBoxRequest> opened;
    int32_t removed = 0, finished = 0, analysisClosedCount = 0, replaysFinished = 0;
};

// A whole flight by the keys: fire at a pass, then flap for flapPasses of
// every flapPeriod passes (0: once) from flapFrom passes after the shot.
struct FlightScript {
    int32_t mission, lastOpenLevel, firePass, flapFrom, flapPasses, flapPeriod;
};

// One scripted flight per mission 0..12, each accomplishing its mission
// (the high-score level has none) with the career open up to it.
const std::vector<FlightScript>& missionScripts();

// A flight model over the built-in archive, with the clock moved by each pass.
struct FlightRig {
    FlightRig();
    ~FlightRig();

    void pass(int32_t dt);
    void pressAction() { model.keyWasPressed(game::FlightModel::POINTER_KEY_CODE, 0); }
    void releaseAction() { model.keyWasReleased(game::FlightModel::POINTER_KEY_CODE, 0); }
    // Starts a level and closes its instructions box: the cannon sweeps.
    void startMission(int32_t mission, int32_t lastOpenLevel);
    // A hero at the given screen position and velocity, in free flight.
    void flyAt(int32_t screenX, int32_t screenY, int32_t vx, int32_t vy);
    // Runs the script from the cannon until the landing is over, closing help
    // boxes as they come; returns the passes run. afterPass, when given, sees
    // the model after every pass.
    int32_t fly(const FlightScript& script, int32_t dt = 33, int32_t maxPasses = 4000,
                const std::function<void()>& afterPass = {});

    ManualClock clock;
    RecordingSound sound;
    ScriptedHost host;
    game::StoredFlightSettings settings;
    game::PackPictureSizes pictures;
    game::FlightModel model{host, settings, sound, clock, pictures};
};

}  // namespace flighttest
