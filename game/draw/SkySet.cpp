/*
 * Picks one of three fixed skies, each with its colours and back picture, from the mission number.
 */
#include "game/draw/SkySet.h"

#include "toolkit/ResourceIDs.h"

namespace game {

using toolkit::ResourceIDs;

const SkySet SkySet::MORNING{{205, 237, 243}, {100, 195, 230}, ResourceIDs::RID_GFX_BACK_MORNING};
const SkySet SkySet::STORM{{43, 50, 63}, {25, 35, 40}, ResourceIDs::RID_GFX_BACK_STORM};
const SkySet SkySet::SUNSET{{157, 81, 75}, {85, 25, 25}, ResourceIDs::RID_GFX_BACK_SUNSET};

const SkySet& SkySet::forMission(int32_t mission, int32_t lastOpenLevel) {
    // Mission 12 borrows the level of lastOpenLevel: with 5 open it gets STORM.
    const int32_t level = mission == 12 ? lastOpenLevel : mission;
    if (level < 4) return MORNING;
    if (level < 8) return STORM;
    return SUNSET;
}

}  // namespace game
