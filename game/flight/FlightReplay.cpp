/*
 * Records the hits and landings of a live flight into the world's rings and plays them back later.
 * With m_replay off, recordEvent and storePlayerFuturePoints fill the rings; with it on, both
 * return at once. startReplay must run before updateReplayLogic, since it puts back the level kept
 * by keepLevelAtShot and sets the curve point and event cursor that the update moves on. Each
 * update places the hero on the curve first and then applies the events that have come due, so an
 * event's changes land on top of the curve's.
 */
#include "game/flight/FlightReplay.h"

#include <algorithm>
#include <span>
#include <vector>

#include "game/flight/ReplayRecording.h"

namespace game {

namespace {

// The object an event names, if the level still has it.
GameObject* replayObject(std::vector<GameObject>& list, int32_t index) {
    // Each event looks up payload slot 0 in both lists, even when that slot holds something else,
    // such as a landing's state. A negative or too large number therefore gives null, and the
    // cases test the pointer before using it.
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[index] : nullptr;
}

}  // namespace

void FlightReplay::recordEvent(int32_t type, std::initializer_list<int32_t> payload) {
    // Without this test a replay would write into the same ring it is reading from.
    if (m_world.m_replay) return;
    // Time 0 ends the ring, so an event of the very first moment is kept at 1 ms.
    m_world.m_recording.recordEvent(std::max(m_world.m_flightTime, 1), type,
                                    std::span<const int32_t>(payload.begin(), payload.size()));
}

void FlightReplay::storePlayerFuturePoints() {
    if (!m_effects.inFlight() || m_world.m_replay) return;
    GameObject& hero = m_world.m_player;
    ReplayRecording& r = m_world.m_recording;
    // The real hero is flown ahead to find the points, so his whole state is copied first and put
    // back at the end; otherwise the forecast would move him in the live flight.
    const GameObject saved = hero;
    // The first step covers only what is left of the running interval and the second a whole one.
    // If 30 ms of it have passed, the first step is the interval less 30 ms.
    hero.update(ReplayRecording::CONTROL_POINT_INTERVAL - r.m_replayPointCounter, 0);
    r.storePoint(r.m_currentReplayPoint, hero.getX(), hero.getY());
    hero.update(ReplayRecording::CONTROL_POINT_INTERVAL, 0);
    r.storePoint(r.m_currentReplayPoint + 1, hero.getX(), hero.getY());
    hero = saved;
}

void FlightReplay::keepLevelAtShot(int32_t mission) {
    const FlightWorld& world = m_world;
    // The values follow the order in which LevelAtShot declares its members. The last four are all
    // plain integers, so a swapped pair would still compile. Both lists are copied, so hits later
    // in the flight do not reach the kept level.
    m_levelAtShot = {mission,
                     world.m_obstacles,
                     world.m_landings,
                     world.m_firstVisibleObstacle,
                     world.m_firstInvisibleObstacle,
                     world.m_firstVisibleLanding,
                     world.m_firstInvisibleLanding};
}

void FlightReplay::startReplay(int32_t mission) {
    FlightWorld& world = m_world;
    ReplayRecording& r = world.m_recording;
    // The level as the recorded flight left the cannon, over the one just
    // built. A level ended from the cannon leaves the last recording, which
    // may be of another mission: its replay keeps the level as built.
    const LevelAtShot& kept = m_levelAtShot;
    if (kept.mission == mission) {
        // Copied, not moved, so the same shot can be replayed again. The four window indices point
        // into these lists and have to come back together with them.
        world.m_obstacles = kept.obstacles;
        world.m_landings = kept.landings;
        world.m_firstVisibleObstacle = kept.firstVisibleObstacle;
        world.m_firstInvisibleObstacle = kept.firstInvisibleObstacle;
        world.m_firstVisibleLanding = kept.firstVisibleLanding;
        world.m_firstInvisibleLanding = kept.firstInvisibleLanding;
    }
    world.m_replayTime = 0;
    // The points lie in a ring of 256, so the slot is the start point's low byte, while the clock
    // below uses the full number. Start point 300 gives slot 44 and a clock of 299 intervals.
    r.m_currentReplayPoint = r.m_replayStartPoint & 255;
    world.m_flightTime = r.m_replayStartPoint * ReplayRecording::CONTROL_POINT_INTERVAL -
                         ReplayRecording::CONTROL_POINT_INTERVAL;
    r.m_replayPointCounter = 0;
    // Needs the clock set above. A negative position means there is no event to play, and the
    // update loop tests for it.
    r.m_currentReplayEvent = r.findFirstEventAfter(world.m_flightTime);
}

void FlightReplay::updateReplayLogic(int32_t dt) {
    FlightWorld& world = m_world;
    ReplayRecording& r = world.m_recording;
    // The curve carries the hero only through the air; from the landing on
    // he moves on his own.
    if (m_effects.inFlight() && !m_effects.landingRequested()) {
        r.m_replayPointCounter += dt;
        // One long pass may cross several points. A counter of two intervals and 5 ms moves on two
        // points and keeps 5, so the counter handed to interpolate stays below one interval.
        while (r.m_replayPointCounter > ReplayRecording::CONTROL_POINT_INTERVAL - 1) {
            r.m_replayPointCounter -= ReplayRecording::CONTROL_POINT_INTERVAL;
            ++r.m_currentReplayPoint;
        }
        const ReplayRecording::CurvePoint c =
            r.interpolate(r.m_currentReplayPoint, r.m_replayPointCounter);
        world.m_player.setPosition(c.x, c.y);
        // Velocity and state are written afresh in each pass through the air, so what an event
        // does to them lasts only until the next pass, unless that event asks for the landing.
        world.m_player.m_velocityX = c.vx;
        world.m_player.m_velocityY = c.vy;
        world.m_player.m_state =
            c.bendsDown ? FlightWorld::PLAYER_STATE_FALLING : FlightWorld::PLAYER_STATE_GLIDING;
    }
    // These start values stand for no event applied yet in this pass. Events that get applied have
    // a time above 0, so -1 matches none of them.
    int32_t previousType = 0;
    int32_t previousTime = -1;
    while (r.m_currentReplayEvent >= 0) {
        const int32_t position = r.m_currentReplayEvent;
        const int32_t time = r.eventTime(position);
        // An event still in the future ends the loop without moving the cursor, so the next pass
        // tries it again. The distance from the first event is limited too, for a ring that has no
        // closing time of 0.
        if (time == 0 || time > world.m_flightTime ||
            position - r.m_firstReplayEvent >= ReplayRecording::MAX_REPLAY_EVENTS) {
            break;
        }
        applyReplayEvent(position, previousType, previousTime);
        // Set only after the call, because a barrel event has to know what was applied just before
        // it.
        previousType = r.eventType(position);
        previousTime = time;
        r.m_currentReplayEvent = r.nextEvent(position);
    }
}

void FlightReplay::applyReplayEvent(int32_t position, int32_t previousType, int32_t previousTime) {
    FlightWorld& world = m_world;
    const ReplayRecording& r = world.m_recording;
    GameObject& p = world.m_player;
    const int32_t type = r.eventType(position);
    auto payload = [&](int32_t k) { return r.eventPayload(position, k); };
    GameObject* obstacle = replayObject(world.m_obstacles, payload(0));
    GameObject* landing = replayObject(world.m_landings, payload(0));
    // The hero's landing comes from the LANDING event; the object events
    // only move their objects.
    switch (type) {
        case ReplayRecording::REPLAY_EVENT_LANDING: {
            const int32_t state = payload(0);
            // A state outside 0 to 7 drops the whole event, so neither the motion nor the landing
            // request is taken from it.
            if (state < FlightWorld::PLAYER_STATE_NONE ||
                state > FlightWorld::PLAYER_STATE_ASS_CRASHED)
                return;
            p.m_state = state;
            // Written straight into the fields, so the payload holds raw positions in which 512 is
            // one world unit, not the whole units that getX returns.
            p.m_x = payload(1);
            p.m_y = payload(2);
            p.m_velocityX = payload(3);
            p.m_velocityY = payload(4);
            p.m_accelerationX = payload(5);
            p.m_accelerationY = payload(6);
            // A landing event that comes when the flight is no longer in the air still corrects
            // the hero's motion, but does not start the landing and the shake over again.
            if (m_effects.inFlight()) {
                p.m_animationCounter = 0;
                world.m_landingTime = FlightWorld::LANDING_TIME;
                world.m_shakeTime = FlightWorld::LANDING_SHAKE_TIME;
            }
            m_effects.requestLanding();
            m_effects.landingEffects();
            return;
        }
        case ReplayRecording::REPLAY_EVENT_CACTUS:
        case ReplayRecording::REPLAY_EVENT_COW:
        case ReplayRecording::REPLAY_EVENT_OILWELL1:
        case ReplayRecording::REPLAY_EVENT_WINDMILL1:
        case ReplayRecording::REPLAY_EVENT_WINDMILL2: {
            // The oil well stands among the obstacles, the other four among the landings. The same
            // index names different objects in the two lists, so the wrong list would switch off
            // an unrelated one.
            GameObject* o = type == ReplayRecording::REPLAY_EVENT_OILWELL1 ? obstacle : landing;
            if (o) o->m_active = false;
            world.playerHurts();
            return;
        }
        case ReplayRecording::REPLAY_EVENT_DERRICK:
            if (landing) landing->m_active = false;
            world.playerHurts();
            // The push came after the landing was recorded with the hero stopped.
            p.m_velocityX = FlightWorld::DERRICK_PUSH;
            return;
        case ReplayRecording::REPLAY_EVENT_CAR:
            if (landing) {
                landing->m_velocityX = 0;
                landing->m_active = false;
                landing->m_animationCounter = 0;
            }
            return;
        case ReplayRecording::REPLAY_EVENT_COWBOY:
            if (landing) {
                landing->m_active = false;
                landing->m_velocityX = 0;
                landing->m_behindPlayer = 2;
            }
            world.playerHurts();
            return;
        case ReplayRecording::REPLAY_EVENT_BARREL:
            if (landing) {
                // The barrel's speed comes from the recording, while the plane and the bird get
                // fixed speeds. As y grows upwards, the negative acceleration brings the barrel
                // down again.
                landing->m_velocityX = payload(1);
                landing->m_velocityY = payload(2);
                landing->m_accelerationY = -1200;
                landing->m_active = false;
            }
            // A kick during the slide left no LANDING event: repeat its effect.
            if (!(previousType == ReplayRecording::REPLAY_EVENT_LANDING &&
                  previousTime == r.eventTime(position))) {
                p.m_velocityX /= 2;
                // Takes away upward speed only: 300000 becomes 0, while -40000 stays as it is.
                p.m_velocityY = std::min(p.m_velocityY, 0);
                p.m_state = FlightWorld::PLAYER_STATE_FALLING;
                m_effects.requestLanding();
                m_effects.landingEffects();
            }
            return;
        case ReplayRecording::REPLAY_EVENT_PLANE:
            if (obstacle) {
                obstacle->m_active = false;
                obstacle->m_velocityX = -128000;
                obstacle->m_velocityY = -1536000;
            }
            world.playerHurts();
            p.m_velocityX += 200000;
            m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_PLANE, FlightWorld::SCORE_PLANE);
            return;
        case ReplayRecording::REPLAY_EVENT_LIGHTNING:
            world.playerHurts();
            world.m_skyFlash = FlightWorld::SKY_FLASH_TIME;
            return;
        case ReplayRecording::REPLAY_EVENT_VULTURE:
            if (obstacle) {
                obstacle->m_accelerationY = -1200;
                obstacle->m_active = false;
            }
            // The struck obstacle falls away on its own, and a separate object is switched on at
            // the hero's raw position to be carried for 1500 ms.
            world.m_playerVultureTime = FlightWorld::PLAYER_VULTURE_TIME;
            world.m_playerVulture.m_x = p.m_x;
            world.m_playerVulture.m_y = p.m_y;
            world.m_playerVulture.m_active = true;
            world.playerHurts();
            m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_VULTURE, FlightWorld::SCORE_VULTURE);
            return;
        case ReplayRecording::REPLAY_EVENT_BALLOON:
            if (obstacle) {
                obstacle->m_active = false;
                // Multiplied before dividing, as 3 / 2 alone would be 1. A rise of 153600, the
                // speed the level gives a balloon, becomes 230400.
                obstacle->m_velocityY = obstacle->m_velocityY * 3 / 2;
                obstacle->m_velocityX /= 2;
            }
            world.playerHurts();
            m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_BALLOON, FlightWorld::SCORE_BALLOON);
            p.m_animationCounter = 0;
            return;
        case ReplayRecording::REPLAY_EVENT_TORNADO:
            world.m_playerDizzyTime = FlightWorld::TORNADO_DIZZY_TIME;
            world.playerHurts();
            m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_TORNADO, FlightWorld::SCORE_TORNADO);
            return;
        case ReplayRecording::REPLAY_EVENT_BIRD:
            if (obstacle) {
                obstacle->m_velocityX = 1000000;
                obstacle->m_accelerationY = -685;
                obstacle->m_active = false;
            }
            p.m_velocityX += 100000;
            return;
        case ReplayRecording::REPLAY_EVENT_OILWELL2:
            m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_OILWELL, FlightWorld::SCORE_OILWELL);
            world.m_playerDizzyTime = FlightWorld::TORNADO_DIZZY_TIME;
            // Sets the hero's speed outright, forwards and upwards, where the plane and the bird
            // add to what he has.
            p.m_velocityX = 1400000;
            p.m_velocityY = 1000000;
            world.m_playerOilTime = FlightWorld::OIL_TIME;
            return;
        case ReplayRecording::REPLAY_EVENT_LAUNDRY:
            if (obstacle) obstacle->m_active = false;
            m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_LAUNDRY, FlightWorld::SCORE_LAUNDRY);
            world.m_playerDressTime = FlightWorld::PLAYER_FACE_TIME;
            return;
        // An unknown type changes nothing, and the caller still steps past it.
        default:
            return;
    }
}

}  // namespace game
