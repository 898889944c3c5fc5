#pragma once

#include <cstdint>
#include <initializer_list>

namespace game {

// What the helpers that change the flight's world (the collision table, the
// replay) ask of the flight around it: where it stands, and what a hit or a
// landing sets off beyond the world itself (the landing and its state, the
// photo, the mission, the help, the sounds and the replay's events). The
// flight model implements it.
class FlightEffects {
  public:
    virtual ~FlightEffects() = default;

    // The flight is in the air: its state is FLIGHT.
    virtual bool inFlight() const = 0;
    // A landing was asked for in this pass.
    virtual bool landingRequested() const = 0;

    // The hero lands: the landing state is asked for, the points and the
    // hero's new state set, the puffs and stars thrown up; stop halts him.
    virtual void land(int32_t score, int32_t playerState, bool stop) = 0;
    // A replayed landing: only the state is asked for.
    virtual void requestLanding() = 0;
    // The puffs and stars of a landing.
    virtual void landingEffects() = 0;
    // A stunt of the given kind is photographed.
    virtual void snapShot(int32_t kind, int32_t points) = 0;
    // The given mission is accomplished, if it is the one flown.
    virtual void completeMission(int32_t mission) = 0;
    virtual void smartHelp(int32_t textId) = 0;
    // Once, when sound is on.
    virtual void playSoundFx(int32_t resourceId) = 0;

    // The replay's events of a hit, and the points ahead of a landing.
    virtual void recordEvent(int32_t type, std::initializer_list<int32_t> payload) = 0;
    virtual void storePlayerFuturePoints() = 0;
};

}  // namespace game
