#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/flight/GameObject.h"
#include "game/flight/LevelFile.h"
#include "game/flight/PictureSizes.h"
#include "game/flight/RandomGenerator.h"

namespace game {

// The targets a mission points the player to, in the order placed.
struct NaviTargets {
    static constexpr int32_t MAX_AMOUNT = 8, LIST_OBSTACLES = 1, LIST_LANDINGS = 2;

    std::array<int32_t, MAX_AMOUNT> index{};
    std::array<int32_t, MAX_AMOUNT> list{};
    int32_t count = 0;
};

// What one mission flies over: obstacles in the air sorted by left edge,
// ground objects, the sky colours and the targets.
struct BuiltLevel {
    std::vector<GameObject> obstacles;
    std::vector<GameObject> landings;
    std::array<std::array<int32_t, 3>, 3> backgroundColor{};
    NaviTargets navi;
    GameObject playerVulture{GameObject::TYPE_VULTURE};
};

// Builds a mission from one block of the level file "117". The generator is
// the flight's own: it is seeded from the block and goes on from there.
class LevelBuilder {
  public:
    static constexpr int32_t HIGHSCORE_LEVEL = 12;

    LevelBuilder(const PictureSizes& pictures, RandomGenerator& random)
        : m_pictures(pictures), m_random(random) {}

    // Kinds a career has not reached yet are left in as TYPE_NONE, so the
    // generator draws the same either way. Raises IOException (EOFException
    // for a short read) for a block the file does not hold.
    BuiltLevel build(const std::vector<int8_t>& file, int32_t block, int32_t mission,
                     int32_t lastOpenLevel);

  private:
    void addAirObjects(BuiltLevel& level, const LevelBlock& block, int32_t mission,
                       int32_t lastOpenLevel);
    void addGroundObjects(BuiltLevel& level, const LevelBlock& block, int32_t mission);
    PictureSize picture(int32_t resourceId) const { return m_pictures.pictureSize(resourceId); }
    int32_t random(int32_t n) { return m_random.random(n); }

    const PictureSizes& m_pictures;
    RandomGenerator& m_random;
};

}  // namespace game
