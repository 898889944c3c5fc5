#include "game/flight/FlightReplay.h"

#include <algorithm>
#include <span>
#include <vector>

#include "game/flight/FlightIds.h"
#include "game/flight/FlightModel.h"

namespace game {

namespace {

using M = FlightModel;
using RR = ReplayRecording;

// The object an event names, if the level still has it.
GameObject* replayObject(std::vector<GameObject>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[index] : nullptr;
}

}  // namespace

void FlightReplay::recordEvent(int32_t type, std::initializer_list<int32_t> payload) {
    FlightModel& m = m_model;
    if (m.m_replay) return;
    // Time 0 ends the ring, so an event of the very first moment is kept at 1 ms.
    m.m_recording.recordEvent(std::max(m.m_flightTime, 1), type,
                              std::span<const int32_t>(payload.begin(), payload.size()));
}

void FlightReplay::storePlayerFuturePoints() {
    FlightModel& m = m_model;
    if (m.m_gameState != M::GAME_STATE_FLIGHT || m.m_replay) return;
    const GameObject saved = m.m_player;
    m.m_player.update(RR::CONTROL_POINT_INTERVAL - m.m_recording.m_replayPointCounter, 0);
    m.m_recording.storePoint(m.m_recording.m_currentReplayPoint, m.m_player.getX(),
                             m.m_player.getY());
    m.m_player.update(RR::CONTROL_POINT_INTERVAL, 0);
    m.m_recording.storePoint(m.m_recording.m_currentReplayPoint + 1, m.m_player.getX(),
                             m.m_player.getY());
    m.m_player = saved;
}

void FlightReplay::keepLevelAtShot() {
    const FlightModel& m = m_model;
    m_levelAtShot = {m.mission(),
                     m.m_obstacles,
                     m.m_landings,
                     m.m_firstVisibleObstacle,
                     m.m_firstInvisibleObstacle,
                     m.m_firstVisibleLanding,
                     m.m_firstInvisibleLanding};
}

void FlightReplay::startReplay() {
    FlightModel& m = m_model;
    ReplayRecording& r = m.m_recording;
    // The level as the recorded flight left the cannon, over the one just
    // built. A level ended from the cannon leaves the last recording, which
    // may be of another mission: its replay keeps the level as built.
    const LevelAtShot& kept = m_levelAtShot;
    if (kept.mission == m.mission()) {
        m.m_obstacles = kept.obstacles;
        m.m_landings = kept.landings;
        m.m_firstVisibleObstacle = kept.firstVisibleObstacle;
        m.m_firstInvisibleObstacle = kept.firstInvisibleObstacle;
        m.m_firstVisibleLanding = kept.firstVisibleLanding;
        m.m_firstInvisibleLanding = kept.firstInvisibleLanding;
    }
    m.m_startAngle = r.m_replayStartAngle;
    m.m_replayTime = 0;
    r.m_currentReplayPoint = r.m_replayStartPoint & 255;
    m.m_flightTime = r.m_replayStartPoint * RR::CONTROL_POINT_INTERVAL - RR::CONTROL_POINT_INTERVAL;
    r.m_replayPointCounter = 0;
    r.m_currentReplayEvent = r.findFirstEventAfter(m.m_flightTime);
    m.placeAtMuzzle();
    m.shootPlayer();
    if (m.soundOn())
        m.m_sound.playMusic(FlightIds::RID_SND_MUSIC_TITLE, FlightSound::LOOP_ENDLESSLY);
}

void FlightReplay::updateReplayLogic(int32_t dt) {
    FlightModel& m = m_model;
    ReplayRecording& r = m.m_recording;
    // The curve carries the hero only through the air; from the landing on
    // he moves on his own.
    if (m.m_gameState == M::GAME_STATE_FLIGHT && m.m_nextGameState != M::GAME_STATE_LANDING) {
        r.m_replayPointCounter += dt;
        while (r.m_replayPointCounter > RR::CONTROL_POINT_INTERVAL - 1) {
            r.m_replayPointCounter -= RR::CONTROL_POINT_INTERVAL;
            ++r.m_currentReplayPoint;
        }
        const RR::CurvePoint c = r.interpolate(r.m_currentReplayPoint, r.m_replayPointCounter);
        m.m_player.setPosition(c.x, c.y);
        m.m_player.m_velocityX = c.vx;
        m.m_player.m_velocityY = c.vy;
        m.m_player.m_state = c.bendsDown ? M::PLAYER_STATE_FALLING : M::PLAYER_STATE_GLIDING;
    }
    int32_t previousType = 0;
    int32_t previousTime = -1;
    while (r.m_currentReplayEvent >= 0) {
        const int32_t position = r.m_currentReplayEvent;
        const int32_t time = r.eventTime(position);
        if (time == 0 || time > m.m_flightTime ||
            position - r.m_firstReplayEvent >= RR::MAX_REPLAY_EVENTS) {
            break;
        }
        applyReplayEvent(position, previousType, previousTime);
        previousType = r.eventType(position);
        previousTime = time;
        r.m_currentReplayEvent = r.nextEvent(position);
    }
}

void FlightReplay::applyReplayEvent(int32_t position, int32_t previousType, int32_t previousTime) {
    FlightModel& m = m_model;
    const ReplayRecording& r = m.m_recording;
    GameObject& p = m.m_player;
    const int32_t type = r.eventType(position);
    auto payload = [&](int32_t k) { return r.eventPayload(position, k); };
    GameObject* obstacle = replayObject(m.m_obstacles, payload(0));
    GameObject* landing = replayObject(m.m_landings, payload(0));
    // The hero's landing comes from the LANDING event; the object events
    // only move their objects.
    switch (type) {
        case RR::REPLAY_EVENT_LANDING: {
            const int32_t state = payload(0);
            if (state < M::PLAYER_STATE_NONE || state > M::PLAYER_STATE_ASS_CRASHED) return;
            p.m_state = state;
            p.m_x = payload(1);
            p.m_y = payload(2);
            p.m_velocityX = payload(3);
            p.m_velocityY = payload(4);
            p.m_accelerationX = payload(5);
            p.m_accelerationY = payload(6);
            if (m.m_gameState == M::GAME_STATE_FLIGHT) {
                p.m_animationCounter = 0;
                m.m_landingTime = M::LANDING_TIME;
                m.m_shakeTime = M::LANDING_SHAKE_TIME;
            }
            m.requestState(M::GAME_STATE_LANDING);
            m.landingEffects();
            return;
        }
        case RR::REPLAY_EVENT_CACTUS:
        case RR::REPLAY_EVENT_COW:
        case RR::REPLAY_EVENT_OILWELL1:
        case RR::REPLAY_EVENT_WINDMILL1:
        case RR::REPLAY_EVENT_WINDMILL2: {
            GameObject* o = type == RR::REPLAY_EVENT_OILWELL1 ? obstacle : landing;
            if (o) o->m_active = false;
            m.playerHurts();
            return;
        }
        case RR::REPLAY_EVENT_DERRICK:
            if (landing) landing->m_active = false;
            m.playerHurts();
            // The push came after the landing was recorded with the hero stopped.
            p.m_velocityX = M::DERRICK_PUSH;
            return;
        case RR::REPLAY_EVENT_CAR:
            if (landing) {
                landing->m_velocityX = 0;
                landing->m_active = false;
                landing->m_animationCounter = 0;
            }
            return;
        case RR::REPLAY_EVENT_COWBOY:
            if (landing) {
                landing->m_active = false;
                landing->m_velocityX = 0;
                landing->m_behindPlayer = 2;
            }
            m.playerHurts();
            return;
        case RR::REPLAY_EVENT_BARREL:
            if (landing) {
                landing->m_velocityX = payload(1);
                landing->m_velocityY = payload(2);
                landing->m_accelerationY = -1200;
                landing->m_active = false;
            }
            // A kick during the slide left no LANDING event: repeat its effect.
            if (!(previousType == RR::REPLAY_EVENT_LANDING &&
                  previousTime == r.eventTime(position))) {
                p.m_velocityX /= 2;
                p.m_velocityY = std::min(p.m_velocityY, 0);
                p.m_state = M::PLAYER_STATE_FALLING;
                m.requestState(M::GAME_STATE_LANDING);
                m.landingEffects();
            }
            return;
        case RR::REPLAY_EVENT_PLANE:
            if (obstacle) {
                obstacle->m_active = false;
                obstacle->m_velocityX = -128000;
                obstacle->m_velocityY = -1536000;
            }
            m.playerHurts();
            p.m_velocityX += 200000;
            m.snapShot(M::SNAPSHOT_TYPE_PLANE, M::SCORE_PLANE);
            return;
        case RR::REPLAY_EVENT_LIGHTNING:
            m.playerHurts();
            m.m_skyFlash = M::SKY_FLASH_TIME;
            return;
        case RR::REPLAY_EVENT_VULTURE:
            if (obstacle) {
                obstacle->m_accelerationY = -1200;
                obstacle->m_active = false;
            }
            m.m_playerVultureTime = M::PLAYER_VULTURE_TIME;
            m.m_playerVulture.m_x = p.m_x;
            m.m_playerVulture.m_y = p.m_y;
            m.m_playerVulture.m_active = true;
            m.playerHurts();
            m.snapShot(M::SNAPSHOT_TYPE_VULTURE, M::SCORE_VULTURE);
            return;
        case RR::REPLAY_EVENT_BALLOON:
            if (obstacle) {
                obstacle->m_active = false;
                obstacle->m_velocityY = obstacle->m_velocityY * 3 / 2;
                obstacle->m_velocityX /= 2;
            }
            m.playerHurts();
            m.snapShot(M::SNAPSHOT_TYPE_BALLOON, M::SCORE_BALLOON);
            p.m_animationCounter = 0;
            return;
        case RR::REPLAY_EVENT_TORNADO:
            m.m_playerDizzyTime = M::TORNADO_DIZZY_TIME;
            m.playerHurts();
            m.snapShot(M::SNAPSHOT_TYPE_TORNADO, M::SCORE_TORNADO);
            return;
        case RR::REPLAY_EVENT_BIRD:
            if (obstacle) {
                obstacle->m_velocityX = 1000000;
                obstacle->m_accelerationY = -685;
                obstacle->m_active = false;
            }
            p.m_velocityX += 100000;
            return;
        case RR::REPLAY_EVENT_OILWELL2:
            m.snapShot(M::SNAPSHOT_TYPE_OILWELL, M::SCORE_OILWELL);
            m.m_playerDizzyTime = M::TORNADO_DIZZY_TIME;
            p.m_velocityX = 1400000;
            p.m_velocityY = 1000000;
            m.m_playerOilTime = M::OIL_TIME;
            return;
        case RR::REPLAY_EVENT_LAUNDRY:
            if (obstacle) obstacle->m_active = false;
            m.snapShot(M::SNAPSHOT_TYPE_LAUNDRY, M::SCORE_LAUNDRY);
            m.m_playerDressTime = M::PLAYER_FACE_TIME;
            return;
        default:
            return;
    }
}

}  // namespace game
