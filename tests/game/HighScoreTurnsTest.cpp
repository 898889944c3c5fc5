/*
 * Checks the order and the lead that a round of turns produces. Each test feeds totals through one
 * helper, which records a turn for the current player and then moves on to the next, and reads the
 * scores, the leader and the ranking afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/HighScoreTurns.h"

namespace {

using game::HighScoreTurns;

// The caller advances the player, so afterwards m_currentPlayer equals the number of totals: after
// four it is 4, one past the last slot.
HighScoreTurns round(const std::vector<int32_t>& totals) {
    HighScoreTurns turns;
    for (int32_t total : totals) {
        turns.recordTurn(total);
        ++turns.m_currentPlayer;
    }
    return turns;
}

TEST(HighScoreTurns, TheRankingGoesFromTheBestDownWithTiesInPlayerOrder) {
    const HighScoreTurns turns = round({300, 500, 300, 100});
    EXPECT_EQ((std::vector<int32_t>{1, 0, 2, 3}), turns.ranking(4));
    EXPECT_EQ((std::vector<int32_t>{1, 0}), turns.ranking(2));
    EXPECT_EQ(1, turns.m_multiplayerTopPlayer);
    EXPECT_EQ(500, turns.m_multiplayerTopScore);
}

TEST(HighScoreTurns, AnEqualScoreLaterDoesNotTakeTheLead) {
    const HighScoreTurns turns = round({400, 400});
    EXPECT_EQ(0, turns.m_multiplayerTopPlayer);
}

TEST(HighScoreTurns, ATurnPastTheLastPlayerIsNotKeptAndResetClearsTheRound) {
    HighScoreTurns turns = round({100, 200, 300, 400});
    turns.recordTurn(9000);
    EXPECT_EQ(400, turns.m_multiplayerTopScore);
    EXPECT_EQ((std::array<int32_t, 4>{100, 200, 300, 400}), turns.m_multiplayerScores);
    turns.reset();
    EXPECT_EQ(0, turns.m_currentPlayer);
    EXPECT_EQ((std::array<int32_t, 4>{}), turns.m_multiplayerScores);
    EXPECT_EQ(0, turns.m_multiplayerTopScore + turns.m_multiplayerTopPlayer);
}

}  // namespace
