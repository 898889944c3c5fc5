#pragma once

#include <cstdint>
#include <functional>

#include "game/PackPictureSizes.h"
#include "game/StoredFlightSettings.h"
#include "game/flight/FlightModel.h"
#include "tests/game/flight/ManualClock.h"
#include "tests/game/flight/RecordingSound.h"
#include "tests/game/flight/ScriptedHost.h"
#include "toolkit/DataStorage.h"

namespace flighttest {

// A whole flight by the keys: fire at a pass, then flap for flapPasses of
// every flapPeriod passes (0: once) from flapFrom passes after the shot.
struct FlightScript {
    int32_t mission, lastOpenLevel, firePass, flapFrom, flapPasses, flapPeriod;
};

// A flight model over the pack's level and pictures with the stand-ins around
// it, driven pass by pass with the clock moved by each pass. The tests and the
// benchmarks fly their scripted flights with it; it sets nothing of the
// settings but the mission, so sound and players stay as the caller put them.
// Header only, so that the benchmarks need no library of the tests.
class FlightDriver {
  public:
    FlightDriver() = default;
    // The model refers to the stand-ins beside it.
    FlightDriver(const FlightDriver&) = delete;
    FlightDriver& operator=(const FlightDriver&) = delete;

    void pass(int32_t dt) {
        clock.now += dt;
        model.logicUpdate(dt, 0);
    }
    void pressAction() { model.keyWasPressed(game::FlightModel::POINTER_KEY_CODE, 0); }
    void releaseAction() { model.keyWasReleased(game::FlightModel::POINTER_KEY_CODE, 0); }

    // Starts a level and closes its instructions box: the cannon sweeps.
    void startMission(int32_t mission, int32_t lastOpenLevel) {
        toolkit::DataStorage::set(toolkit::DataStorage::SELECTED_MISSION, mission);
        model.m_lastOpenLevel = lastOpenLevel;
        model.startGame(false);
        pass(33);
        pressAction();
        pass(33);
        pass(33);
    }

    // A hero at the given screen position and velocity, in free flight.
    void flyAt(int32_t screenX, int32_t screenY, int32_t vx, int32_t vy) {
        model.setState(game::FlightModel::GAME_STATE_FLIGHT);
        model.m_player.setScreenPosition(screenX, screenY);
        model.m_player.m_velocityX = vx;
        model.m_player.m_velocityY = vy;
        model.m_player.m_accelerationX = model.m_player.m_accelerationY = 0;
        model.m_player.m_state = game::FlightModel::PLAYER_STATE_FALLING;
    }

    // Starts the script's mission and runs the script from the cannon; see
    // flyFromCannon.
    int32_t fly(const FlightScript& script, int32_t dt = 33, int32_t maxPasses = 4000,
                const std::function<void()>& afterPass = {}) {
        startMission(script.mission, script.lastOpenLevel);
        return flyFromCannon(script, dt, maxPasses, afterPass);
    }

    // Runs the script from the cannon until the landing is over (or the
    // replay's) or maxPasses have run, closing help boxes as they come;
    // returns the passes run. afterPass, when given, sees the model after
    // every pass.
    int32_t flyFromCannon(const FlightScript& script, int32_t dt = 33, int32_t maxPasses = 4000,
                          const std::function<void()>& afterPass = {}) {
        int32_t p = 0;
        for (; p < maxPasses && host.finished == 0 && host.replaysFinished == 0; ++p) {
            if (p == script.firePass) pressAction();
            if (p == script.firePass + 1) releaseAction();
            const int32_t q = p - script.firePass - script.flapFrom;
            if (p > script.firePass + 1 && script.flapPasses > 0 && q >= 0) {
                const int32_t phase = script.flapPeriod > 0 ? q % script.flapPeriod : q;
                if (phase == 0) pressAction();
                if (phase == script.flapPasses) releaseAction();
            }
            if (model.gameState() == game::FlightModel::GAME_STATE_SMART_HELPER) {
                clock.now += game::FlightModel::SMARTHELP_DELAY;
                pressAction();
            }
            pass(dt);
            if (afterPass) afterPass();
        }
        return p;
    }

    ManualClock clock;
    RecordingSound sound;
    ScriptedHost host;
    game::StoredFlightSettings settings;
    game::PackPictureSizes pictures;
    game::FlightModel model{host, settings, sound, clock, pictures};
};

}  // namespace flighttest
