#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

    // What the game around it does for the screens.
    struct Hooks {
        // The flight's Menu and Back keys go.
        std::function<void()> removeFlightKeys;
        std::function<void(int32_t screen, int32_t title, const std::u16string& body)>
            showTextScreen;
        std::function<void()> showOkKey;
        std::function<void()> showMenuKey;
        std::function<void()> startMenuMusic;
        // A summary with one player is no screen: the what-next menu of the
        // high-score level comes at once.
        std::function<void()> showHighScoreAfterFlightMenu;
    };

    ResultScreens(FlightModel& flight, HighScoreTurns& turns, Hooks hooks);

    void resultScreen(int32_t type);
    int32_t cover() const { return m_coverState; }
    void clearCover() { m_coverState = COVER_NONE; }

  private:
    std::u16string formatResults() const;

    FlightModel& m_flight;
    HighScoreTurns& m_turns;
    Hooks m_hooks;
    int32_t m_coverState = COVER_NONE;
};

}  // namespace game
