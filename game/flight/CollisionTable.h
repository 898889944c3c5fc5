#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/flight/FlightEffects.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/GameObject.h"
#include "game/flight/PictureSizes.h"
#include "game/flight/RandomGenerator.h"

namespace game {

// What the hero touching an object does, one handler per kind: the box the
// kind is hit in and the stunt, landing or crash that follows. The handlers
// change the world and hand the rest (the landing, the photo, the sounds,
// the replay's events) to the flight's effects; the flight's generator
// throws the barrels.
class CollisionTable {
  public:
    CollisionTable(FlightWorld& world, FlightEffects& effects, RandomGenerator& random,
                   const PictureSizes& pictures)
        : m_world(world), m_effects(effects), m_random(random), m_pictures(pictures) {}
    CollisionTable(const CollisionTable&) = delete;
    CollisionTable& operator=(const CollisionTable&) = delete;

    // The hero against one active object of the window; index is its place
    // in its list, which the replay records.
    void checkCollision(GameObject& o, int32_t index);

  private:
    // Screen boxes (top-left corner and size) of the hero, grown with long
    // frames, and of the object; cy is the object's centre height.
    struct HitBoxes {
        int32_t px, py, pw, ph;
        int32_t ox, oy, ow, oh, cy;
        bool hits(int32_t x, int32_t y, int32_t w, int32_t h) const;
        // The front half of the hero only.
        bool hitsRightHalf(int32_t x, int32_t y, int32_t w, int32_t h) const;
    };
    using Handler = void (CollisionTable::*)(GameObject&, int32_t, const HitBoxes&);
    static Handler handlerFor(int32_t type);

    void bird(GameObject& o, int32_t index, const HitBoxes& box);
    void plane(GameObject& o, int32_t index, const HitBoxes& box);
    void thundercloud(GameObject& o, int32_t index, const HitBoxes& box);
    void vulture(GameObject& o, int32_t index, const HitBoxes& box);
    void balloon(GameObject& o, int32_t index, const HitBoxes& box);
    void tornado(GameObject& o, int32_t index, const HitBoxes& box);
    void oilWell(GameObject& o, int32_t index, const HitBoxes& box);
    void laundry(GameObject& o, int32_t index, const HitBoxes& box);
    void windmill(GameObject& o, int32_t index, const HitBoxes& box);
    void derrick(GameObject& o, int32_t index, const HitBoxes& box);
    void cowboy(GameObject& o, int32_t index, const HitBoxes& box);
    void cactus(GameObject& o, int32_t index, const HitBoxes& box);
    void cow(GameObject& o, int32_t index, const HitBoxes& box);
    void barrel(GameObject& o, int32_t index, const HitBoxes& box);
    void car(GameObject& o, int32_t index, const HitBoxes& box);

    // How every landing on an object ends: the replay's event, the mission it
    // completes, if any, and the landing sound.
    static constexpr int32_t NO_MISSION = -1;
    void landed(int32_t replayEvent, std::initializer_list<int32_t> payload,
                int32_t mission = NO_MISSION);

    FlightWorld& m_world;
    FlightEffects& m_effects;
    RandomGenerator& m_random;
    const PictureSizes& m_pictures;
};

}  // namespace game
