// The flight keeps its own copy of the ids it names; these fail the build
// when a copy stops agreeing with the pack's and the language file's tables.

#include <cstddef>

#include "game/flight/FlightIds.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace game {
namespace {

using toolkit::ResourceIDs;
using toolkit::TextIDs;

// Each line is checked while compiling and costs nothing at run time. An id is covered only by
// being named here, so one newly copied into FlightIds needs its own line.
static_assert(FlightIds::RID_GFX_CLOUD == ResourceIDs::RID_GFX_CLOUD);
static_assert(FlightIds::RID_GFX_CLOUD_DARK == ResourceIDs::RID_GFX_CLOUD_DARK);
static_assert(FlightIds::RID_GFX_FRONT == ResourceIDs::RID_GFX_FRONT);
static_assert(FlightIds::RID_GFX_BACK_BUILDING == ResourceIDs::RID_GFX_BACK_BUILDING);
static_assert(FlightIds::RID_GFX_BUILDING == ResourceIDs::RID_GFX_BUILDING);
static_assert(FlightIds::RID_GFX_TRAILER == ResourceIDs::RID_GFX_TRAILER);
static_assert(FlightIds::RID_GFX_HOUSE == ResourceIDs::RID_GFX_HOUSE);
static_assert(FlightIds::RID_GFX_VULTURE1 == ResourceIDs::RID_GFX_VULTURE1);
static_assert(FlightIds::RID_GFX_VULTURE3 == ResourceIDs::RID_GFX_VULTURE3);
static_assert(FlightIds::RID_GFX_BIRD1 == ResourceIDs::RID_GFX_BIRD1);
static_assert(FlightIds::RID_GFX_COW == ResourceIDs::RID_GFX_COW);
static_assert(FlightIds::RID_GFX_CACTUS == ResourceIDs::RID_GFX_CACTUS);
static_assert(FlightIds::RID_GFX_BARREL == ResourceIDs::RID_GFX_BARREL);
static_assert(FlightIds::RID_GFX_CAR == ResourceIDs::RID_GFX_CAR);
static_assert(FlightIds::RID_GFX_TORNADO == ResourceIDs::RID_GFX_TORNADO);
static_assert(FlightIds::RID_GFX_PLANE == ResourceIDs::RID_GFX_PLANE);
static_assert(FlightIds::RID_GFX_MAN1 == ResourceIDs::RID_GFX_MAN1);
static_assert(FlightIds::RID_GFX_BALLOON2 == ResourceIDs::RID_GFX_BALLOON2);

// The title loop is named on both sides: the music code plays it through ResourceIDs, so a
// differing copy would make one name mean two sounds.
static_assert(FlightIds::RID_SND_MUSIC_TITLE == ResourceIDs::RID_SND_MUSIC_TITLE);
static_assert(FlightIds::RID_SND_FX_BLAST == ResourceIDs::RID_SND_FX_BLAST);
static_assert(FlightIds::RID_SND_FX_LANDING == ResourceIDs::RID_SND_FX_LANDING);
static_assert(FlightIds::RID_SND_FX_STUNT == ResourceIDs::RID_SND_FX_STUNT);

// These texts are named one by one; the level names and instructions, which form runs of ids, are
// compared by the function below.
static_assert(FlightIds::TID_LEVEL_HIGHSCORE_NAME == TextIDs::TID_LEVEL_HIGHSCORE_NAME);
static_assert(FlightIds::TID_LEVEL_HIGHSCORE_INSTRUCTIONS_SINGLE ==
              TextIDs::TID_LEVEL_HIGHSCORE_INSTRUCTIONS_SINGLE);
static_assert(FlightIds::TID_LEVEL_HIGHSCORE_INSTRUCTIONS ==
              TextIDs::TID_LEVEL_HIGHSCORE_INSTRUCTIONS);
static_assert(FlightIds::TID_SMARTHELP_TAPPING == TextIDs::TID_SMARTHELP_TAPPING);
static_assert(FlightIds::TID_SMARTHELP_STALL == TextIDs::TID_SMARTHELP_STALL);
static_assert(FlightIds::TID_CHEAT_ACTIVATED == TextIDs::TID_CHEAT_ACTIVATED);
static_assert(FlightIds::TID_NAVIHELP == TextIDs::TID_NAVIHELP);
static_assert(FlightIds::TID_COMBOHELP == TextIDs::TID_COMBOHELP);

// Missions 0..11 take the level texts in order, the high-score level the
// high-score mode's name.
constexpr bool levelTextsMatch() {
    // Twelve consecutive ids lie 11 apart from first to last. An id inserted inside a run would
    // make the distance 12 and fail here, before the loop relies on adding the mission number to
    // the first id.
    if (TextIDs::TID_LEVEL_12_NAME - TextIDs::TID_LEVEL_1_NAME != 11 ||
        TextIDs::TID_LEVEL_12_INSTRUCTION - TextIDs::TID_LEVEL_1_INSTRUCTION != 11)
        return false;
    // Mission numbers start at 0 and text names at 1: mission 4 must hold the first id plus 4,
    // which is level 5's text.
    for (int32_t mission = 0; mission < 12; ++mission) {
        if (FlightIds::LEVEL_NAME_TIDS[std::size_t(mission)] !=
                TextIDs::TID_LEVEL_1_NAME + mission ||
            FlightIds::LEVEL_INSTRUCTION_TIDS[std::size_t(mission)] !=
                TextIDs::TID_LEVEL_1_INSTRUCTION + mission)
            return false;
    }
    // Index 12 follows the last mission and belongs to the high-score level. In a constant
    // expression, reading past the table's end would also stop the build.
    return FlightIds::LEVEL_NAME_TIDS[12] == TextIDs::TID_HIGHSCORE_MODE;
}
// The assertion forces the function to be evaluated by the compiler; declaring it constexpr alone
// would not.
static_assert(levelTextsMatch());

}  // namespace
}  // namespace game
