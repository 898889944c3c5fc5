#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// The players of a high-score round taking turns: whose turn it is, each
// one's score and the best so far.
class HighScoreTurns {
  public:
    static constexpr int32_t MAX_PLAYERS = 4;

    // A new round starts from nothing.
    void reset();
    // The current player's flight scored total; a turn past the last
    // player is not kept.
    void recordTurn(int32_t total);
    // Players 0..players-1 from the best score down, ties in player order.
    std::vector<int32_t> ranking(int32_t players) const;

    int32_t m_currentPlayer = 0;
    std::array<int32_t, MAX_PLAYERS> m_multiplayerScores{};
    int32_t m_multiplayerTopScore = 0, m_multiplayerTopPlayer = 0;
};

}  // namespace game
