/*
 * Looks up sines from one stored quarter wave, which is built on the first call. Odd quarters read
 * it backwards: angle 1536 gives i = 512 and reads t[511].
 */
#include "game/flight/SineTable.h"

namespace game {

const std::array<int32_t, SineTable::TABLE_SIZE>& SineTable::table() {
    static const std::array<int32_t, TABLE_SIZE> sm_sinTab = [] {
        std::array<int32_t, TABLE_SIZE> t{};
        int32_t s = 0;
        int32_t c = SIN_MAXIM;
        for (int32_t i = 0; i < TABLE_SIZE; ++i) {
            t[i] = s;
            c -= s * 100 >> 16;
            // Uses the c just updated; with the old one the radius would grow as the steps go on.
            s += c * 100 >> 16;
        }
        return t;
    }();
    return sm_sinTab;
}

int32_t SineTable::sin(int32_t angle) {
    const auto& t = table();
    const int32_t i = angle & 1023;
    switch (((4 * angle + 16384) >> 12) & 3) {
        case 0:
            return t[i];
        case 1:
            return t[1023 - i];
        case 2:
            return -t[i];
        default:
            return -t[1023 - i];
    }
}

}  // namespace game
