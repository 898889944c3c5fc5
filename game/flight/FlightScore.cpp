/*
 * Raises a stunt combo and lets it run out: chainCombo restarts the time that updateCombo wears
 * down.
 */
#include "game/flight/FlightScore.h"

#include <algorithm>

namespace game {

void FlightScore::chainCombo(bool combosOpen, int32_t frameTime) {
    // Closed combos still give 1, not 0, because the power multiplies the stunt's points.
    m_comboPower = combosOpen ? std::min(m_comboPower + 1, MAX_COMBO) : 1;
    if (m_comboPower > 1) m_comboDisplayTime = 2 * frameTime;
    m_comboRemainingTime = COMBO_TIME;
}

void FlightScore::updateCombo(int32_t dt) {
    if (m_comboRemainingTime > 0) {
        m_comboRemainingTime -= dt;
        if (m_comboRemainingTime <= 0) m_comboPower = 0;
    }
    if (m_comboDisplayTime > 0) m_comboDisplayTime = std::max(0, m_comboDisplayTime - dt);
}

}  // namespace game
