/*
 * Tests one object at a time against the hero and carries out what a hit does to both.
 * checkCollision finds the handler for the object's type, builds screen boxes for hero and object,
 * and the handler compares them in a shape of its own before touching any state. Mid-air stunts
 * change speeds and add points directly; landings go through land and then the shared landed step.
 * Hits that count also go to the effects object as replay events, sounds and completed missions.
 */
#include "game/flight/CollisionTable.h"

#include <algorithm>
#include <array>

#include "game/flight/FlightIds.h"
#include "game/flight/ReplayRecording.h"

namespace game {

bool CollisionTable::HitBoxes::hits(int32_t x, int32_t y, int32_t w, int32_t h) const {
    return FlightWorld::rectangleCollision(px, py, pw, ph, x, y, w, h);
}

// Tests the hero's right side only: a box at 100 with width 40 is tested from 120 with width 20.
bool CollisionTable::HitBoxes::hitsRightHalf(int32_t x, int32_t y, int32_t w, int32_t h) const {
    return FlightWorld::rectangleCollision(px + pw / 2, py, pw / 2, ph, x, y, w, h);
}

CollisionTable::Handler CollisionTable::handlerFor(int32_t type) {
    // Built once, on the first call. The braces set every slot to null, so a type with no entry
    // here has no collisions. A type numbered above TYPE_PARTICLE_STAR needs a larger array as
    // well.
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
    if (!m_effects.inFlight() && o.m_type != GameObject::TYPE_BARREL &&
        o.m_type != GameObject::TYPE_COWBOY) {
        return;
    }
    const GameObject& p = m_world.m_player;
    // A long frame moves things further between two tests, so the hero's box grows with it: a
    // delta of 20 or less adds 0, 60 adds 2 and 100 adds 4, up to half the hero's width. The box
    // stays centred, so the growth is shared between opposite sides.
    const int32_t margin =
        std::min(std::max(0, (m_world.m_currentDeltaTime - 20) / 20), p.m_width / 2);
    HitBoxes box{};
    box.pw = p.m_width + margin;
    box.ph = p.m_height + margin;
    box.px = p.getScreenX() - box.pw / 2;
    box.py = p.getScreenY() - box.ph / 2;
    box.ow = o.m_width;
    box.oh = o.m_height;
    box.ox = o.getScreenX() - box.ow / 2;
    box.oy = o.getScreenY() - box.oh / 2;
    // The middle row of the object's box. Several handlers test from here down instead of from oy:
    // with a height of 60 and a middle at 200, oy gives 170 to 230 and cy gives 200 to 260.
    box.cy = o.getScreenY();
    (this->*handler)(o, index, box);
}

void CollisionTable::bird(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox, oy, ow, oh)) return;
    m_world.updateCombos();
    // Taken before the hero's own boost. A hero at 400000 sends the bird off at 300000 and leaves
    // at 500000.
    o.m_velocityX = 3 * p.m_velocityX / 4;
    o.m_accelerationY = -685;
    o.m_active = false;
    p.m_velocityX += 100000;
    m_world.m_score.addStunt(FlightWorld::SCORE_BIRD);
    m_world.m_score.hover(FlightWorld::SCORE_BIRD);
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_BIRD, {index});
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::plane(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    // Trims an eighth from each side, so brushing the edge of the picture is no hit: a plane 80
    // wide at 100 counts from 110 to 170.
    if (!box.hits(ox + ow / 8, oy + oh / 8, 3 * ow / 4, 3 * oh / 4)) return;
    m_world.updateCombos();
    o.m_active = false;
    m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_PLANE, FlightWorld::SCORE_PLANE);
    m_world.m_score.addStunt(FlightWorld::SCORE_PLANE);
    o.m_velocityX = -128000;
    o.m_velocityY = -1536000;
    o.m_animationCounter = 0;
    m_world.playerHurts();
    p.m_velocityX += 200000;
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_PLANE, {index});
    // The mission needs a combo, so comboPower is read after updateCombos has run for this hit.
    if (m_world.m_score.m_comboPower > 1) m_effects.completeMission(4);
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::thundercloud(GameObject& o, int32_t, const HitBoxes& box) {
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    // The zone reaches out to the left and above the cloud. For a cloud of 60 by 30 at (100, 90)
    // it spans 60 to 120 across and 30 to 120 down.
    if (!box.hits(ox - 2 * ow / 3, oy - 2 * oh, ow, 3 * oh)) return;
    m_world.m_thunderX = o.getScreenX();
    m_world.m_thunderY = o.getScreenY();
    // A hit only starts the thunder at the cloud's place, with its clock at zero and no strike
    // marked yet. No points, sound or replay event come from here.
    m_world.m_thunderTime = 0;
    m_world.m_thunderActive = true;
    m_world.m_thunderHit = false;
    o.m_active = false;
}

void CollisionTable::vulture(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t oy = box.oy, oh = box.oh;
    // The width comes from a picture instead of the object's own width, so the zone is centred on
    // the vulture's screen position rather than started at box.ox.
    const int32_t iw = m_pictures.pictureSize(FlightIds::RID_GFX_VULTURE3).width;
    if (!box.hits(o.getScreenX() - iw / 2, oy, iw, oh)) return;
    m_world.updateCombos();
    o.m_accelerationY = -1200;
    o.m_active = false;
    m_world.m_playerVultureTime = FlightWorld::PLAYER_VULTURE_TIME;
    m_world.m_playerVulture.m_x = p.m_x;
    m_world.m_playerVulture.m_y = p.m_y;
    m_world.m_playerVulture.m_active = true;
    m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_VULTURE, FlightWorld::SCORE_VULTURE);
    m_world.m_score.addStunt(FlightWorld::SCORE_VULTURE);
    // Adds 300000 but never ends above 150000: -400000 becomes -100000, 0 becomes 150000, and a
    // hero already faster than that is cut back to it.
    p.m_velocityY = std::min(p.m_velocityY + 300000, 150000);
    p.m_velocityX += 200000;
    p.m_accelerationY += 20000;
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_VULTURE, {index});
    m_effects.completeMission(2);
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::balloon(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    // The zone lies mostly above the balloon and reaches just a twelfth of its height into it.
    // With a height of 120 it runs from 80 above the top to 10 below it, so the balloon is met
    // from above.
    if (!box.hits(ox + ow / 8, oy - 2 * oh / 3, 3 * ow / 4, 3 * oh / 4)) return;
    m_world.updateCombos();
    o.m_active = false;
    m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_BALLOON, FlightWorld::SCORE_BALLOON);
    m_world.m_score.addStunt(FlightWorld::SCORE_BALLOON);
    o.m_velocityY = o.m_velocityY * 3 / 2;
    o.m_velocityX /= 2;
    p.m_animationCounter = 0;
    m_world.playerHurts();
    p.m_velocityY += 200000;
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_BALLOON, {index});
    m_effects.completeMission(9);
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::tornado(GameObject& o, int32_t, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox, oy, ow, oh)) return;
    m_world.updateCombos();
    o.m_active = false;
    m_world.m_score.addStunt(FlightWorld::SCORE_TORNADO);
    m_world.m_playerDizzyTime = FlightWorld::TORNADO_DIZZY_TIME;
    m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_TORNADO, FlightWorld::SCORE_TORNADO);
    m_world.playerHurts();
    // Fixed speeds, not additions: every tornado throws the hero the same way however fast he came
    // in. They are set after playerHurts so that they have the last word.
    p.m_velocityX = 1500000;
    p.m_velocityY = 2000000;
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_TORNADO, {});
    m_effects.completeMission(6);
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::oilWell(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t py = box.py, ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    // The landing is tried first and returns, so one call cannot give both the landing and the oil
    // stunt.
    if (box.hits(ox, cy, ow / 2, oh)) {
        m_world.updateCombos();
        // Called before the hero is moved and before land, an order the other landing handlers
        // keep too.
        m_effects.storePlayerFuturePoints();
        o.m_animationCounter = 0;
        o.m_active = false;
        p.setScreenPosition(ox + ow / 4 + p.m_width / 2, py);
        m_effects.land(FlightWorld::OILWELL_TOP_LANDING, FlightWorld::PLAYER_STATE_LEG_CRASHED,
                       true);
        landed(ReplayRecording::REPLAY_EVENT_OILWELL1, {index});
        return;
    }
    // The oil stunt leaves the well active, unlike the landing above, so this running timer is
    // what stops it from scoring again on the next frames.
    if (m_world.m_playerOilTime > 0) return;
    // The oil can hit in the middle of each 2000 cycle, from 401 to 1599. A counter of 4500 is at
    // phase 500 and passes; 3700 is at 1700 and does not.
    if (const int32_t phase = o.m_animationCounter % 2000; phase <= 400 || phase >= 1600) {
        return;
    }
    // A strip 35 high directly under the landing zone, over the middle half of the well's width.
    if (!box.hits(ox + ow / 4, cy + oh, ow / 2, 35)) return;
    m_world.updateCombos();
    m_world.m_playerOilTime = FlightWorld::OIL_TIME;
    m_world.m_score.addStunt(FlightWorld::SCORE_OILWELL);
    m_world.m_playerDizzyTime = FlightWorld::TORNADO_DIZZY_TIME;
    m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_OILWELL, FlightWorld::SCORE_OILWELL);
    p.m_velocityX = 1400000;
    p.m_velocityY = 1000000;
    // Checked before completeMission(3) below, while the mission still counts as open.
    if (m_world.m_lastOpenLevel == 3 && !m_world.m_missionCompleted)
        m_effects.smartHelp(FlightIds::TID_COMBOHELP);
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_OILWELL2, {});
    m_effects.completeMission(3);
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::laundry(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    // The one handler that looks at the hero's state: outside the falling state the line is passed
    // without effect.
    if (p.m_state != FlightWorld::PLAYER_STATE_FALLING) return;
    if (!box.hits(ox + ow / 8, oy + oh / 3, 3 * ow / 4, oh)) return;
    m_world.updateCombos();
    o.m_active = false;
    m_world.m_score.addStunt(FlightWorld::SCORE_LAUNDRY);
    m_world.m_playerDressTime = FlightWorld::PLAYER_FACE_TIME;
    m_effects.snapShot(FlightWorld::SNAPSHOT_TYPE_LAUNDRY, FlightWorld::SCORE_LAUNDRY);
    // Doubles the speed with a floor: 300000 is first raised to 350000 and leaves as 700000.
    p.m_velocityX = 2 * std::max(p.m_velocityX, 350000);
    // Turns the vertical speed round at half strength, with at least 500000: -1600000 becomes
    // 800000, while -600000 would give 300000 and is lifted to the floor.
    p.m_velocityY = std::max(-p.m_velocityY / 2, 500000);
    // The product is formed in 64 bits because a height above about 536 million times 4 no longer
    // fits in 32. The height grows by a third: 300000 becomes 400000.
    p.m_y = static_cast<int32_t>(static_cast<int64_t>(p.m_y) * 4 / 3);
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_LAUNDRY, {index});
    m_effects.completeMission(1);
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::windmill(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t py = box.py, ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    // The landing has priority and needs the hero's right half on the upper five sixths of the
    // zone below cy.
    if (box.hitsRightHalf(ox, cy, ow, 5 * oh / 6)) {
        m_world.updateCombos();
        m_effects.storePlayerFuturePoints();
        p.m_animationCounter = 0;
        o.m_active = false;
        p.setScreenPosition(ox - ow / 4 + p.m_width / 2, py);
        m_effects.land(FlightWorld::WINDMILL_TOP_LANDING, FlightWorld::PLAYER_STATE_LEG_CRASHED,
                       true);
        landed(ReplayRecording::REPLAY_EVENT_WINDMILL1, {index});
        return;
    }
    // A low strip at the left, starting where the landing zone ends. For a windmill 60 wide at 100
    // and 120 high, it spans 85 to 105 across and 100 to 142 below cy.
    if (!box.hits(ox - ow / 4, cy + 5 * oh / 6, ow / 3, oh / 3 + 2)) return;
    m_world.updateCombos();
    o.m_active = false;
    o.m_animationCounter = 0;
    p.m_animationCounter = 0;
    m_world.playerHurts();
    // Replaces the hero's speed after playerHurts, so the throw is the same for every approach.
    p.m_velocityX = 2200000;
    p.m_velocityY = 400000;
    m_world.m_score.addStunt(FlightWorld::SCORE_WINDMILL);
    m_world.m_score.hover(FlightWorld::SCORE_WINDMILL);
    m_effects.recordEvent(ReplayRecording::REPLAY_EVENT_WINDMILL2, {index});
    m_effects.playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

void CollisionTable::derrick(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox + ow / 4, oy, 2 * ow / 3, 4 * oh / 3)) return;
    m_world.updateCombos();
    m_effects.storePlayerFuturePoints();
    o.m_animationCounter = 0;
    p.setScreenPosition(ox + ow / 3, oy + 2 * oh / 3);
    m_effects.land(FlightWorld::SCORE_DERRICK, FlightWorld::PLAYER_STATE_CRASHED, true);
    // Set after land so that the push is what remains of the hero's speed.
    p.m_velocityX = FlightWorld::DERRICK_PUSH;
    o.m_active = false;
    landed(ReplayRecording::REPLAY_EVENT_DERRICK, {index}, 7);
}

void CollisionTable::cowboy(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    // Tested with the hero's right half. checkCollision lets this handler run when the hero is no
    // longer in flight, so a hit here can follow an earlier landing.
    if (!box.hitsRightHalf(ox, cy, ow, oh)) return;
    m_world.updateCombos();
    m_effects.storePlayerFuturePoints();
    o.m_velocityX = 0;
    o.m_behindPlayer = 2;
    o.m_active = false;
    p.setScreenPosition(ox + ow / 2, oh / 2);
    m_effects.land(FlightWorld::SCORE_COWBOY, FlightWorld::PLAYER_STATE_CRASHED, true);
    landed(ReplayRecording::REPLAY_EVENT_COWBOY, {index}, 10);
}

void CollisionTable::cactus(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    // The left and right sixths of the picture do not count: a cactus 60 wide at 100 is hit from
    // 110 to 150.
    if (!box.hitsRightHalf(ox + ow / 6, cy, 2 * ow / 3, 5 * oh / 6)) return;
    m_world.updateCombos();
    m_effects.storePlayerFuturePoints();
    p.setScreenPosition(ox + p.m_width / 2, cy + oh / 2);
    o.m_active = false;
    m_effects.land(FlightWorld::SCORE_CACTUS, FlightWorld::PLAYER_STATE_SIT_CRASHED, true);
    landed(ReplayRecording::REPLAY_EVENT_CACTUS, {index}, 8);
}

void CollisionTable::cow(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    // The right quarter of the cow is left out of the test.
    if (!box.hits(ox, cy, 3 * ow / 4, oh)) return;
    m_world.updateCombos();
    m_effects.storePlayerFuturePoints();
    o.m_active = false;
    p.setScreenPosition(ox + 1, cy + 3 * oh / 4);
    m_effects.land(FlightWorld::SCORE_COW, FlightWorld::PLAYER_STATE_ASS_CRASHED, true);
    landed(ReplayRecording::REPLAY_EVENT_COW, {index}, 11);
}

void CollisionTable::barrel(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, oy = box.oy, ow = box.ow, oh = box.oh;
    if (!box.hits(ox, oy, ow, oh)) return;
    m_world.updateCombos();
    m_effects.storePlayerFuturePoints();
    o.m_accelerationY = -1200;
    // The larger of the hero's forward speed and reversed vertical speed, under a cap that grows
    // with the barrel's screen row. At 800000 and -1000000 with oy 200 the cap is out of reach, so
    // the barrel gets 1000000 + 200000 = 1200000.
    o.m_velocityY = std::min(std::max(p.m_velocityX, -p.m_velocityY),
                             (m_random.random(4) + oy) * 51200 + 204800) -
                    p.m_velocityY / 5;
    o.m_active = false;
    // Halved after the barrel's vertical speed was taken from it and before its horizontal speed
    // is. A random value of 3 gives the barrel 8 / 8 of the halved speed.
    p.m_velocityX /= 2;
    p.m_velocityY = std::min(p.m_velocityY, 0);
    o.m_velocityX = (m_random.random(10) + 5) * p.m_velocityX / 8;
    // The hero stays in the falling state and the last argument is false, where the other landings
    // pass a crashed state and true.
    m_effects.land(FlightWorld::SCORE_BARREL, FlightWorld::PLAYER_STATE_FALLING, false);
    // The speeds hold random parts, so they are recorded with the index; the index alone could not
    // reproduce them in a replay.
    landed(ReplayRecording::REPLAY_EVENT_BARREL, {index, o.m_velocityX, o.m_velocityY});
}

void CollisionTable::car(GameObject& o, int32_t index, const HitBoxes& box) {
    GameObject& p = m_world.m_player;
    const int32_t ox = box.ox, ow = box.ow, oh = box.oh, cy = box.cy;
    // The right fifth of the car is left out of the test.
    if (!box.hits(ox, cy, 4 * ow / 5, oh)) return;
    m_world.updateCombos();
    m_effects.storePlayerFuturePoints();
    p.setScreenPosition(ox + ow / 3 + 8, cy + 3 * oh / 4 - 25);
    o.m_velocityX = 0;
    o.m_active = false;
    m_effects.land(FlightWorld::SCORE_CAR, FlightWorld::PLAYER_STATE_CRASHED, true);
    o.m_animationCounter = 0;
    landed(ReplayRecording::REPLAY_EVENT_CAR, {index}, 5);
}

// The common end of a landing, to be called after land and after the object's final speeds are
// set, since the payload is recorded as given. Handlers that pass no mission, such as the
// barrel's, complete none.
void CollisionTable::landed(int32_t replayEvent, std::initializer_list<int32_t> payload,
                            int32_t mission) {
    m_effects.recordEvent(replayEvent, payload);
    if (mission != NO_MISSION) m_effects.completeMission(mission);
    m_effects.playSoundFx(FlightIds::RID_SND_FX_LANDING);
}

}  // namespace game
