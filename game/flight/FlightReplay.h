#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/flight/FlightEffects.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/GameObject.h"

namespace game {

// A flight recorded into the world's rings and played back from them: the
// events of hits and landings, the points ahead of a landing, and the replay
// that follows the curve and repeats each event as the flight had it. It
// changes the world and asks the flight's effects for the landing and the
// photos.
class FlightReplay {
  public:
    FlightReplay(FlightWorld& world, FlightEffects& effects) : m_world(world), m_effects(effects) {}
    FlightReplay(const FlightReplay&) = delete;
    FlightReplay& operator=(const FlightReplay&) = delete;

    // An event at the flight time; nothing is recorded during a replay.
    void recordEvent(int32_t type, std::initializer_list<int32_t> payload);
    // The two points the hero would reach if he flew on, so the curve of the
    // replay runs smoothly into the landing.
    void storePlayerFuturePoints();
    // Keeps the level of the given mission as the flight leaves the cannon,
    // at the end of the pass that fired: what moved while the cannon aimed
    // and how far the live windows had come. The replay starts from it
    // rather than from the level as built.
    void keepLevelAtShot(int32_t mission);
    // The level kept and the replay's clock and rings, for a replay of the
    // given mission; the flight then fires from the recorded angle.
    void startReplay(int32_t mission);
    void updateReplayLogic(int32_t dt);

  private:
    struct LevelAtShot {
        int32_t mission = -1;  // -1: nothing kept yet
        std::vector<GameObject> obstacles, landings;
        int32_t firstVisibleObstacle = 0, firstInvisibleObstacle = 0;
        int32_t firstVisibleLanding = 0, firstInvisibleLanding = 0;
    };

    void applyReplayEvent(int32_t position, int32_t previousType, int32_t previousTime);

    FlightWorld& m_world;
    FlightEffects& m_effects;
    LevelAtShot m_levelAtShot;
};

}  // namespace game
