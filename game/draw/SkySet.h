#pragma once

#include <array>
#include <cstdint>

namespace game {

// The sky of a level: two colours blended upwards into black above the back
// layer picture of the set.
struct SkySet {
    std::array<int32_t, 3> colour1{};
    std::array<int32_t, 3> colour2{};
    int32_t backPicture = -1;

    static const SkySet MORNING;
    static const SkySet STORM;
    static const SkySet SUNSET;

    // Missions 0-3 morning, 4-7 storm, 8-11 sunset; the high-score level
    // follows the newest open level.
    static const SkySet& forMission(int32_t mission, int32_t lastOpenLevel);
};

}  // namespace game
