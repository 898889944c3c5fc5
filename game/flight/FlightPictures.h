/*
 * Names picture resource ids as compile-time constants, so the struct holds no data and needs no
 * instance. The ids have gaps between them, so they cannot be walked as a range or used as a dense
 * index.
 */
#pragma once

#include <cstdint>

namespace game {

// The pictures whose sizes give the flight's objects their boxes.
struct FlightPictures {
    static constexpr int32_t RID_GFX_CLOUD = 11, RID_GFX_CLOUD_DARK = 12, RID_GFX_FRONT = 17,
                             RID_GFX_BACK_BUILDING = 19, RID_GFX_BUILDING = 20,
                             RID_GFX_TRAILER = 21, RID_GFX_HOUSE = 22, RID_GFX_VULTURE1 = 63,
                             RID_GFX_VULTURE3 = 65, RID_GFX_BIRD1 = 66, RID_GFX_COW = 70,
                             RID_GFX_CACTUS = 72, RID_GFX_BARREL = 75, RID_GFX_CAR = 76,
                             RID_GFX_TORNADO = 78, RID_GFX_PLANE = 80, RID_GFX_MAN1 = 81,
                             RID_GFX_BALLOON2 = 84;
};

}  // namespace game
