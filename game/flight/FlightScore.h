#pragma once

#include <cstdint>

namespace game {

// The points of a flight: the distance, stunts and landings times the combo,
// their total, and the points shown hovering over the hero.
class FlightScore {
  public:
    static constexpr int32_t COMBO_TIME = 1000, MAX_COMBO = 8, HOVERING_SCORE_TIME = 1000;

    // A flight from the cannon starts from nothing.
    void clearScores() { m_flightDistance = m_stuntScore = m_landingScore = m_totalScore = 0; }
    // No combo running and nothing hovering.
    void resetCombo() {
        m_comboPower = m_comboRemainingTime = m_comboDisplayTime = 0;
        m_hoveringScore = m_hoveringScoreTime = 0;
    }
    // A stunt: within the combo time of the one before it raises the combo,
    // once combos are open in the career; a combo shows for two frames.
    void chainCombo(bool combosOpen, int32_t frameTime);
    void addStunt(int32_t points) { m_stuntScore += points * m_comboPower; }
    void addLanding(int32_t points) { m_landingScore += points * m_comboPower; }
    void hover(int32_t points) {
        m_hoveringScore = points;
        m_hoveringScoreTime = HOVERING_SCORE_TIME;
    }
    // The combo runs out when no stunt follows in time.
    void updateCombo(int32_t dt);
    void updateHovering(int32_t dt) {
        if (m_hoveringScoreTime > 0) m_hoveringScoreTime -= dt;
    }
    void updateTotal() { m_totalScore = m_stuntScore + m_flightDistance + m_landingScore; }

    int32_t m_flightDistance = 0, m_stuntScore = 0, m_landingScore = 0, m_totalScore = 0;
    int32_t m_comboPower = 0, m_comboRemainingTime = 0, m_comboDisplayTime = 0;
    int32_t m_hoveringScore = 0, m_hoveringScoreTime = 0;
};

}  // namespace game
