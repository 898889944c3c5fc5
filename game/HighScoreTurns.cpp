/*
 * Keeps the scores of a high-score round by player index and ranks them on request.
 */
#include "game/HighScoreTurns.h"

#include <algorithm>

namespace game {

void HighScoreTurns::reset() {
    m_currentPlayer = 0;
    m_multiplayerScores.fill(0);
    m_multiplayerTopScore = m_multiplayerTopPlayer = 0;
}

void HighScoreTurns::recordTurn(int32_t total) {
    if (m_currentPlayer < 0 || m_currentPlayer >= MAX_PLAYERS) return;
    m_multiplayerScores[size_t(m_currentPlayer)] = total;
    // A tie leaves the earlier player on top, and a total of 0 never takes the lead.
    if (total > m_multiplayerTopScore) {
        m_multiplayerTopScore = total;
        m_multiplayerTopPlayer = m_currentPlayer;
    }
}

std::vector<int32_t> HighScoreTurns::ranking(int32_t players) const {
    std::vector<int32_t> order;
    for (int32_t p = 0; p < std::clamp(players, 0, MAX_PLAYERS); ++p) order.push_back(p);
    // Scores 5, 9, 9, 2 give the order 1, 2, 0, 3; the stable sort keeps player 1 before 2.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return m_multiplayerScores[size_t(a)] > m_multiplayerScores[size_t(b)];
    });
    return order;
}

}  // namespace game
