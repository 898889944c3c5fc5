#pragma once

#include <array>
#include <cstdint>

namespace game {

// The pictures, sounds and texts the flight names, by their ids in the
// resource pack and the language file. The flight links without the toolkit,
// so it keeps these few itself; the game checks them against the toolkit's
// tables when it is built.
struct FlightIds {
    // Pictures whose sizes give the flight's objects their boxes.
    static constexpr int32_t RID_GFX_CLOUD = 11, RID_GFX_CLOUD_DARK = 12, RID_GFX_FRONT = 17,
                             RID_GFX_BACK_BUILDING = 19, RID_GFX_BUILDING = 20,
                             RID_GFX_TRAILER = 21, RID_GFX_HOUSE = 22, RID_GFX_VULTURE1 = 63,
                             RID_GFX_VULTURE3 = 65, RID_GFX_BIRD1 = 66, RID_GFX_COW = 70,
                             RID_GFX_CACTUS = 72, RID_GFX_BARREL = 75, RID_GFX_CAR = 76,
                             RID_GFX_TORNADO = 78, RID_GFX_PLANE = 80, RID_GFX_MAN1 = 81,
                             RID_GFX_BALLOON2 = 84;
    // The replay music, the cannon, a landing or crash, a stunt hit.
    static constexpr int32_t RID_SND_MUSIC_TITLE = 106, RID_SND_FX_BLAST = 114,
                             RID_SND_FX_LANDING = 115, RID_SND_FX_STUNT = 116;
    // Texts the flight opens boxes with.
    static constexpr int32_t TID_LEVEL_HIGHSCORE_NAME = 53,
                             TID_LEVEL_HIGHSCORE_INSTRUCTIONS_SINGLE = 112,
                             TID_LEVEL_HIGHSCORE_INSTRUCTIONS = 113, TID_SMARTHELP_TAPPING = 116,
                             TID_SMARTHELP_STALL = 117, TID_CHEAT_ACTIVATED = 125,
                             TID_NAVIHELP = 129, TID_COMBOHELP = 130;
    // Name and instruction of each mission; the high-score level has no
    // instruction.
    static constexpr std::array<int32_t, 13> LEVEL_NAME_TIDS = {54, 55, 56, 57, 58, 59, 60,
                                                                61, 62, 63, 64, 65, 35};
    static constexpr std::array<int32_t, 12> LEVEL_INSTRUCTION_TIDS = {92, 93, 94,  95,  96,  97,
                                                                       98, 99, 100, 101, 102, 103};
};

}  // namespace game
