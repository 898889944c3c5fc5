/*
 * Holds compile-time constants only, so changing one takes effect when the code that uses it is
 * rebuilt.
 */
#pragma once

#include <cstdint>

namespace toolkit {

// Build options of the high-score tables.
class HighScoreOptions {
  public:
    // Equals the highest table place onGameOver returns; 9 means none.
    static constexpr int32_t MAX_NUMBER_OF_SCORES = 8;
    static constexpr bool LOWEST_SCORE_IS_BEST = false;
    static constexpr bool PLAYERNAME_REQUIRED = false;
    static constexpr bool USE_CLEAR_HIGHSCORES = false;
    static constexpr int32_t BM_ADJACENT_SCORES = 1;
    static constexpr int32_t DEFAULT_SCORE = 0;
    static constexpr int32_t BM_APPLICATION_ID = 0;
    static constexpr int32_t BM_APPLICATION_VERSION = 0;
};

}  // namespace toolkit
