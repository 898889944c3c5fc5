#pragma once

#include <cstdint>
#include <string>

#include "game/ScreenServices.h"

namespace game {

class FlightModel;
class HighScoreTurns;

// The result screens after a flight: the career result with the mission's
// par, the high-score result of one turn, and the summary of a round of
// several players.
class ResultScreens {
  public:
    static constexpr int32_t CAREER_RESULT = 1, HIGHSCORE_RESULT = 2, HIGHSCORE_SUMMARY = 3;
    // The result screen a Back of the menu returns through.
    static constexpr int32_t COVER_NONE = 0, COVER_RESULT = 1, COVER_HIGHSCORE_RESULT = 2;

    ResultScreens(FlightModel& flight, HighScoreTurns& turns, ScreenServices& screens);

    void resultScreen(int32_t type);
    int32_t cover() const { return m_coverState; }
    void clearCover() { m_coverState = COVER_NONE; }

  private:
    std::u16string formatResults() const;

    FlightModel& m_flight;
    HighScoreTurns& m_turns;
    ScreenServices& m_screens;
    int32_t m_coverState = COVER_NONE;
};

}  // namespace game
