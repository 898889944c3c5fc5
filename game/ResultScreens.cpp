/*
 * Builds the text of the screens that follow a flight and hands it to the screen services. A
 * result takes its numbers from the flight's score, the summary from the totals kept by the
 * high-score turns. The cover state set on the way records which result the menu lies over, until
 * someone clears it.
 */
#include "game/ResultScreens.h"

#include <algorithm>
#include <vector>

#include "base/Text.h"
#include "game/Career.h"
#include "game/HighScoreTurns.h"
#include "game/flight/FlightModel.h"
#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"
#include "toolkit/TextIDs.h"

namespace game {

using toolkit::DataStorage;
using toolkit::text;
using toolkit::TextIDs;

namespace {

std::u16string number(int32_t v) {
    return base::toU16(v);
}

}  // namespace

ResultScreens::ResultScreens(FlightModel& flight, HighScoreTurns& turns, ScreenServices& screens)
    : m_flight(flight), m_turns(turns), m_screens(screens) {}

std::u16string ResultScreens::formatResults() const {
    const FlightScore& s = m_flight.m_score;
    return text(TextIDs::TID_RESULTS_BODY, {number(s.m_flightDistance), number(s.m_stuntScore),
                                            number(s.m_landingScore), number(s.m_totalScore)});
}

void ResultScreens::resultScreen(int32_t type) {
    m_screens.removeMenuAndBackKeys();
    FlightModel& f = m_flight;
    switch (type) {
        case CAREER_RESULT:
            m_coverState = COVER_RESULT;
            // formatResults prints m_totalScore, so the total is refreshed before the body is
            // built.
            f.m_score.updateTotal();
            m_screens.showTextScreen(
                DataStorage::RESULT_SCR, TextIDs::TID_RESULTS_TITLE,
                formatResults() + u"\\n\\n" +
                    text(TextIDs::TID_RESULTS_EXTRA,
                         {number(Career::LEVEL_PAR_SCORES[size_t(f.mission())])}));
            break;
        case HIGHSCORE_RESULT:
            m_coverState = COVER_HIGHSCORE_RESULT;
            // A replay shows the flight again; it is no new turn.
            if (!f.m_replay) m_turns.recordTurn(f.m_score.m_totalScore);
            m_screens.showTextScreen(DataStorage::HIGHSCORE_RESULT_SCR, TextIDs::TID_RESULTS_TITLE,
                                     formatResults());
            break;
        default: {
            // A stored count of 0 becomes 1 and one above MAX_PLAYERS becomes MAX_PLAYERS, so
            // ranking gets a count within its range.
            const int32_t players = std::clamp(DataStorage::get(DataStorage::PLAYER_COUNT), 1,
                                               HighScoreTurns::MAX_PLAYERS);
            // A summary with one player is no screen: the what-next menu of
            // the high-score level comes at once.
            if (players <= 1) {
                m_screens.afterFlightScreen(2);
                // Leaving here skips the OK key and the menu music below, which go with a shown
                // result.
                return;
            }
            // The order holds player indexes from 0, which are also the indexes into the scores.
            const std::vector<int32_t> order = m_turns.ranking(players);
            std::u16string body = text(TextIDs::TID_STRING_RESULTS) + u"\\n";
            for (size_t i = 0; i < order.size(); ++i) {
                if (i > 0) body += u"\\n";
                // Indexes count from 0 and the shown numbers from 1: index 2 prints as player 3.
                body += text(
                    TextIDs::TID_HIGHSCORE_TOTAL_LINE,
                    {number(order[i] + 1), number(m_turns.m_multiplayerScores[size_t(order[i])])});
            }
            // The top player is an index too, so it gets the same added 1.
            body += u"\\n\\n" + text(TextIDs::TID_HIGHSCORE_TOTAL_LAST_LINE,
                                     {number(m_turns.m_multiplayerTopPlayer + 1),
                                      number(m_turns.m_multiplayerTopScore)});
            m_screens.showTextScreen(DataStorage::HIGHSCORE_TOTAL_RESULT_SCR,
                                     TextIDs::TID_HIGHSCORE_TOTAL_RESULTS_TITLE, body);
            // Play again, or leave for the table.
            m_screens.showSoftKey(ScreenServices::SoftKey::Menu);
            break;
        }
    }
    m_screens.showSoftKey(ScreenServices::SoftKey::Ok);
    m_screens.startMenuMusic();
}

}  // namespace game
