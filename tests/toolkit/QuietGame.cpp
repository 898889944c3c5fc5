/*
 * Formats a score the same way for each table and column, ignoring both.
 */
#include "tests/toolkit/QuietGame.h"

#include "base/Text.h"

namespace toolkittest {

std::u16string QuietGame::getFormattedScore(int32_t, int32_t, int32_t score) {
    return base::toU16(score);
}

}  // namespace toolkittest
