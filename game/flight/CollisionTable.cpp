#include "game/flight/CollisionTable.h"

#include <algorithm>
#include <array>

#include "game/flight/FlightIds.h"
#include "game/flight/FlightModel.h"

namespace game {

namespace {

using M = FlightModel;
using RR = ReplayRecording;

}  // namespace

bool CollisionTable::HitBoxes::hits(int32_t x, int32_t y, int32_t w, int32_t h) const {
    return M::rectangleCollision(px, py, pw, ph, x, y, w, h);
}

bool CollisionTable::HitBoxes::hitsRightHalf(int32_t x, int32_t y, int32_t w, int32_t h) const {
    return M::rectangleCollision(px + pw / 2, py, pw / 2, ph, x, y, w, h);
}

CollisionTable::Handler CollisionTable::handlerFor(int32_t type) {
    static const auto table = [] {
        std::array<Handler, GameObject::TYPE_PARTICLE_STAR + 1> t{};
        t[GameObject::TYPE_BIRD] = &CollisionTable::bird;
        t[GameObject::TYPE_PLANE] = &CollisionTable::plane;
        t[GameObject::TYPE_THUNDERCLOUD] = &CollisionTable::thundercloud;
        t[GameObject::TYPE_VULTURE] = &CollisionTable::vulture;
        t[GameObject::TYPE_BALLOON] = &CollisionTable::balloon;
        t[GameObject::TYPE_TORNADO] = &CollisionTable::tornado;
        t[GameObject::TYPE_OILWELL] = &CollisionTable::oilWell;
        t[GameObject::TYPE_LAUNDRY] = &CollisionTable::laundry;
        t[GameObject::TYPE_WINDMILL] = &CollisionTable::windmill;
        t[GameObject::TYPE_DERRICK] = &CollisionTable::derrick;
        t[GameObject::TYPE_COWBOY] = &CollisionTable::cowboy;
        t[GameObject::TYPE_CACTUS] = &CollisionTable::cactus;
        t[GameObject::TYPE_COW] = &CollisionTable::cow;
        t[GameObject::TYPE_BARREL] = &CollisionTable::barrel;
        t[GameObject::TYPE_CAR] = &CollisionTable::car;
        return t;
    }();
    return type >= 0 && type < static_cast<int32_t>(table.size()) ? table[type] : nullptr;
}

void CollisionTable::checkCollision(GameObject& o, int32_t index) {
    const Handler handler = handlerFor(o.m_type);
    if (!handler) return;
    // Only the barrel and the cowboy are still hit once the hero is down.
    if (m_model.m_gameState != M::GAME_STATE_FLIGHT && o.m_type != GameObject::TYPE_BARREL &&
        o.m_type != GameObject::TYPE_COWBOY) {
        return;
    }
    const GameObject& p = m_model.m_player;
    const int32_t margin =
        std::min(std::max(0, (m_model.m_currentDeltaTime - 20) / 20), p.m_width / 2);
    HitBoxes box{};
    box.pw = p.m_width + margin;
    box.ph = p.m_height + margin;
    box.px = p.getScreenX() - box.pw / 2;
    box.py = p.getScreenY() - box.ph / 2;
    box.ow = o.m_width;
    box.oh = o.m_height;
    box.ox = o.getScreenX() - box.ow / 2;
    box.oy = o.getScreenY() - box.oh / 2;
    box.cy = o.getScreenY();
    (this->*handler)(o, index, box);
}

void CollisionTable::bird(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox, oy, ow, oh)) return;
    m.updateCombos();
    o.m_velocityX = 3 * p.m_velocityX / 4;
    o.m_accelerationY = -685;
    o.m_active = false;
    p.m_velocityX += 100000;
    m.m_score.addStunt(M::SCORE_BIRD);
    m.m_score.hover(M::SCORE_BIRD);
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_BIRD, {index});
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::plane(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox + ow / 8, oy + oh / 8, 3 * ow / 4, 3 * oh / 4)) return;
    m.updateCombos();
    o.m_active = false;
    m.snapShot(M::SNAPSHOT_TYPE_PLANE, M::SCORE_PLANE);
    m.m_score.addStunt(M::SCORE_PLANE);
    o.m_velocityX = -128000;
    o.m_velocityY = -1536000;
    o.m_animationCounter = 0;
    m.playerHurts();
    p.m_velocityX += 200000;
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_PLANE, {index});
    if (m.m_score.m_comboPower > 1) m.completeMission(4);
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::thundercloud(GameObject& o, int32_t, const HitBoxes& box) {
    FlightModel& m = m_model;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox - 2 * ow / 3, oy - 2 * oh, ow, 3 * oh)) return;
    m.m_thunderX = o.getScreenX();
    m.m_thunderY = o.getScreenY();
    m.m_thunderTime = 0;
    m.m_thunderActive = true;
    m.m_thunderHit = false;
    o.m_active = false;
}

void CollisionTable::vulture(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t oy = box.oy, oh = box.oh;
    const int32_t iw = m.picture(FlightIds::RID_GFX_VULTURE3).width;
    if (!box.hits(o.getScreenX() - iw / 2, oy, iw, oh)) return;
    m.updateCombos();
    o.m_accelerationY = -1200;
    o.m_active = false;
    m.m_playerVultureTime = M::PLAYER_VULTURE_TIME;
    m.m_playerVulture.m_x = p.m_x;
    m.m_playerVulture.m_y = p.m_y;
    m.m_playerVulture.m_active = true;
    m.snapShot(M::SNAPSHOT_TYPE_VULTURE, M::SCORE_VULTURE);
    m.m_score.addStunt(M::SCORE_VULTURE);
    p.m_velocityY = std::min(p.m_velocityY + 300000, 150000);
    p.m_velocityX += 200000;
    p.m_accelerationY += 20000;
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_VULTURE, {index});
    m.completeMission(2);
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::balloon(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox + ow / 8, oy - 2 * oh / 3, 3 * ow / 4, 3 * oh / 4)) return;
    m.updateCombos();
    o.m_active = false;
    m.snapShot(M::SNAPSHOT_TYPE_BALLOON, M::SCORE_BALLOON);
    m.m_score.addStunt(M::SCORE_BALLOON);
    o.m_velocityY = o.m_velocityY * 3 / 2;
    o.m_velocityX /= 2;
    p.m_animationCounter = 0;
    m.playerHurts();
    p.m_velocityY += 200000;
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_BALLOON, {index});
    m.completeMission(9);
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::tornado(GameObject& o, int32_t, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox, oy, ow, oh)) return;
    m.updateCombos();
    o.m_active = false;
    m.m_score.addStunt(M::SCORE_TORNADO);
    m.m_playerDizzyTime = M::TORNADO_DIZZY_TIME;
    m.snapShot(M::SNAPSHOT_TYPE_TORNADO, M::SCORE_TORNADO);
    m.playerHurts();
    p.m_velocityX = 1500000;
    p.m_velocityY = 2000000;
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_TORNADO, {});
    m.completeMission(6);
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::oilWell(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t py = box.py, ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    if (box.hits(ox, cy, ow / 2, oh)) {
        m.updateCombos();
        m.m_flightReplay.storePlayerFuturePoints();
        o.m_animationCounter = 0;
        o.m_active = false;
        p.setScreenPosition(ox + ow / 4 + p.m_width / 2, py);
        m.land(M::OILWELL_TOP_LANDING, M::PLAYER_STATE_LEG_CRASHED, true);
        landed(RR::REPLAY_EVENT_OILWELL1, {index});
        return;
    }
    if (m.m_playerOilTime > 0) return;
    if (const int32_t phase = o.m_animationCounter % 2000; phase <= 400 || phase >= 1600) {
        return;
    }
    if (!box.hits(ox + ow / 4, cy + oh, ow / 2, 35)) return;
    m.updateCombos();
    m.m_playerOilTime = M::OIL_TIME;
    m.m_score.addStunt(M::SCORE_OILWELL);
    m.m_playerDizzyTime = M::TORNADO_DIZZY_TIME;
    m.snapShot(M::SNAPSHOT_TYPE_OILWELL, M::SCORE_OILWELL);
    p.m_velocityX = 1400000;
    p.m_velocityY = 1000000;
    if (m.m_lastOpenLevel == 3 && !m.m_missionCompleted) m.smartHelp(FlightIds::TID_COMBOHELP);
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_OILWELL2, {});
    m.completeMission(3);
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::laundry(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (p.m_state != M::PLAYER_STATE_FALLING) return;
    if (!box.hits(ox + ow / 8, oy + oh / 3, 3 * ow / 4, oh)) return;
    m.updateCombos();
    o.m_active = false;
    m.m_score.addStunt(M::SCORE_LAUNDRY);
    m.m_playerDressTime = M::PLAYER_FACE_TIME;
    m.snapShot(M::SNAPSHOT_TYPE_LAUNDRY, M::SCORE_LAUNDRY);
    p.m_velocityX = 2 * std::max(p.m_velocityX, 350000);
    p.m_velocityY = std::max(-p.m_velocityY / 2, 500000);
    p.m_y = static_cast<int32_t>(static_cast<int64_t>(p.m_y) * 4 / 3);
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_LAUNDRY, {index});
    m.completeMission(1);
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::windmill(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t py = box.py, ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    if (box.hitsRightHalf(ox, cy, ow, 5 * oh / 6)) {
        m.updateCombos();
        m.m_flightReplay.storePlayerFuturePoints();
        p.m_animationCounter = 0;
        o.m_active = false;
        p.setScreenPosition(ox - ow / 4 + p.m_width / 2, py);
        m.land(M::WINDMILL_TOP_LANDING, M::PLAYER_STATE_LEG_CRASHED, true);
        landed(RR::REPLAY_EVENT_WINDMILL1, {index});
        return;
    }
    if (!box.hits(ox - ow / 4, cy + 5 * oh / 6, ow / 3, oh / 3 + 2)) return;
    m.updateCombos();
    o.m_active = false;
    o.m_animationCounter = 0;
    p.m_animationCounter = 0;
    m.playerHurts();
    p.m_velocityX = 2200000;
    p.m_velocityY = 400000;
    m.m_score.addStunt(M::SCORE_WINDMILL);
    m.m_score.hover(M::SCORE_WINDMILL);
    m.m_flightReplay.recordEvent(RR::REPLAY_EVENT_WINDMILL2, {index});
    m.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::derrick(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox + ow / 4, oy, 2 * ow / 3, 4 * oh / 3)) return;
    m.updateCombos();
    m.m_flightReplay.storePlayerFuturePoints();
    o.m_animationCounter = 0;
    p.setScreenPosition(ox + ow / 3, oy + 2 * oh / 3);
    m.land(M::SCORE_DERRICK, M::PLAYER_STATE_CRASHED, true);
    p.m_velocityX = M::DERRICK_PUSH;
    o.m_active = false;
    landed(RR::REPLAY_EVENT_DERRICK, {index}, 7);
}

void CollisionTable::cowboy(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    if (!box.hitsRightHalf(ox, cy, ow, oh)) return;
    m.updateCombos();
    m.m_flightReplay.storePlayerFuturePoints();
    o.m_velocityX = 0;
    o.m_behindPlayer = 2;
    o.m_active = false;
    p.setScreenPosition(ox + ow / 2, oh / 2);
    m.land(M::SCORE_COWBOY, M::PLAYER_STATE_CRASHED, true);
    landed(RR::REPLAY_EVENT_COWBOY, {index}, 10);
}

void CollisionTable::cactus(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    if (!box.hitsRightHalf(ox + ow / 6, cy, 2 * ow / 3, 5 * oh / 6)) return;
    m.updateCombos();
    m.m_flightReplay.storePlayerFuturePoints();
    p.setScreenPosition(ox + p.m_width / 2, cy + oh / 2);
    o.m_active = false;
    m.land(M::SCORE_CACTUS, M::PLAYER_STATE_SIT_CRASHED, true);
    landed(RR::REPLAY_EVENT_CACTUS, {index}, 8);
}

void CollisionTable::cow(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    if (!box.hits(ox, cy, 3 * ow / 4, oh)) return;
    m.updateCombos();
    m.m_flightReplay.storePlayerFuturePoints();
    o.m_active = false;
    p.setScreenPosition(ox + 1, cy + 3 * oh / 4);
    m.land(M::SCORE_COW, M::PLAYER_STATE_ASS_CRASHED, true);
    landed(RR::REPLAY_EVENT_COW, {index}, 11);
}

void CollisionTable::barrel(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox, oy, ow, oh)) return;
    m.updateCombos();
    m.m_flightReplay.storePlayerFuturePoints();
    o.m_accelerationY = -1200;
    o.m_velocityY =
        std::min(std::max(p.m_velocityX, -p.m_velocityY), (m.random(4) + oy) * 51200 + 204800) -
        p.m_velocityY / 5;
    o.m_active = false;
    p.m_velocityX /= 2;
    p.m_velocityY = std::min(p.m_velocityY, 0);
    o.m_velocityX = (m.random(10) + 5) * p.m_velocityX / 8;
    m.land(M::SCORE_BARREL, M::PLAYER_STATE_FALLING, false);
    landed(RR::REPLAY_EVENT_BARREL, {index, o.m_velocityX, o.m_velocityY});
}

void CollisionTable::car(GameObject& o, int32_t index, const HitBoxes& box) {
    FlightModel& m = m_model;
    GameObject& p = m.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    if (!box.hits(ox, cy, 4 * ow / 5, oh)) return;
    m.updateCombos();
    m.m_flightReplay.storePlayerFuturePoints();
    p.setScreenPosition(ox + ow / 3 + 8, cy + 3 * oh / 4 - 25);
    o.m_velocityX = 0;
    o.m_active = false;
    m.land(M::SCORE_CAR, M::PLAYER_STATE_CRASHED, true);
    o.m_animationCounter = 0;
    landed(RR::REPLAY_EVENT_CAR, {index}, 5);
}

void CollisionTable::landed(int32_t replayEvent, std::initializer_list<int32_t> payload,
                            int32_t mission) {
    FlightModel& m = m_model;
    m.m_flightReplay.recordEvent(replayEvent, payload);
    if (mission != NO_MISSION) m.completeMission(mission);
    m.playSoundFx(FlightIds::RID_SND_FX_LANDING);
}

}  // namespace game
