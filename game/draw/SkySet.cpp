/*
 * Defines the three skies and picks one by level; mission 12 borrows the newest open level, so an
 * open level of 5 gives STORM.
 */
#include "game/draw/SkySet.h"

namespace game {

const SkySet SkySet::MORNING{{205, 237, 243}, {100, 195, 230}, 15};
const SkySet SkySet::STORM{{43, 50, 63}, {25, 35, 40}, 13};
const SkySet SkySet::SUNSET{{157, 81, 75}, {85, 25, 25}, 14};

const SkySet& SkySet::forMission(int32_t mission, int32_t lastOpenLevel) {
    const int32_t level = mission == 12 ? lastOpenLevel : mission;
    if (level < 4) return MORNING;
    if (level < 8) return STORM;
    return SUNSET;
}

}  // namespace game
