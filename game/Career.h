#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "toolkit/TextIDs.h"

namespace game {

// The career: the best percentage earned per level, the levels open, the two
// endings shown and the photographed stunts, kept in the record stores "Car"
// and "Gen". Values read from a store are clamped, so a damaged or edited
// file never yields an index outside the tables.
class Career {
  public:
    static constexpr int32_t LEVEL_COUNT = 12;
    static constexpr int32_t HIGHSCORE_LEVEL = 12;
    static constexpr int32_t SNAPSHOT_COUNT = 6;
    static constexpr int32_t CAREER_LEVEL_COUNT = 6;
    static constexpr int32_t MISSION_BONUS = 3;
    static constexpr int32_t CAREER_RECORD_SIZE = 64;
    static constexpr const char16_t* RECORDSTORE_NAME_CAREER = u"Car";
    static constexpr const char16_t* RECORDSTORE_NAME_GENERAL = u"Gen";

    static constexpr std::array<int32_t, 13> LEVEL_PAR_SCORES = {
        3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 20000};
    static constexpr std::array<int32_t, LEVEL_COUNT> LEVEL_PAR_PERCENTAGES = {2, 5, 6, 7, 7, 7,
                                                                               7, 7, 6, 5, 4, 1};
    static constexpr std::array<int32_t, CAREER_LEVEL_COUNT> REPUTATION_TITLES = {
        toolkit::TextIDs::TID_REPUTATION_TITLE_1, toolkit::TextIDs::TID_REPUTATION_TITLE_2,
        toolkit::TextIDs::TID_REPUTATION_TITLE_3, toolkit::TextIDs::TID_REPUTATION_TITLE_4,
        toolkit::TextIDs::TID_REPUTATION_TITLE_5, toolkit::TextIDs::TID_REPUTATION_TITLE_6};
    static constexpr std::array<int32_t, CAREER_LEVEL_COUNT> CAREER_DESCRIPTION_TIDS = {
        toolkit::TextIDs::TID_PORTFOLIO_RESPECT_LEVEL_1,
        toolkit::TextIDs::TID_PORTFOLIO_RESPECT_LEVEL_2,
        toolkit::TextIDs::TID_PORTFOLIO_RESPECT_LEVEL_3,
        toolkit::TextIDs::TID_PORTFOLIO_RESPECT_LEVEL_4,
        toolkit::TextIDs::TID_PORTFOLIO_RESPECT_LEVEL_5,
        toolkit::TextIDs::TID_PORTFOLIO_RESPECT_LEVEL_6};

    // What a finished career flight changed.
    struct FlightOutcome {
        int32_t rating = 0;  // 0..3
        bool levelOpened = false;
        bool careerLevelRose = false;
    };

    std::array<int32_t, LEVEL_COUNT> m_careerLevelPercentages{};
    int32_t m_lastOpenLevel = 0;
    bool m_levelsCompleted = false;
    bool m_careerFullyCompleted = false;
    std::array<bool, SNAPSHOT_COUNT> m_portfolioStuntsCollected{};
    std::array<bool, SNAPSHOT_COUNT> m_highscoreStuntsCollected{};

    int32_t getCareerPercentage() const;
    int32_t getCareerLevel() const;
    // 3 x total / par, held at 1 for a mission not accomplished, at most 3.
    static int32_t rating(int32_t mission, int32_t totalScore, bool accomplished);
    // A flight of a career mission (0..11) ended: the percentage, the next
    // level.
    FlightOutcome careerFlightFinished(int32_t mission, int32_t totalScore, bool accomplished);
    // Missions up to the last open level can be played.
    bool missionLocked(int32_t mission) const { return mission > m_lastOpenLevel; }
    // The mission's percentage is its par share plus the mission bonus.
    bool missionAtTop(int32_t mission) const;
    // Everything but the high-score marks back to a new career.
    void erase();

    std::vector<int8_t> careerRecord() const;
    std::vector<int8_t> generalRecord() const;
    // Reads as much as the record holds, clamping every value.
    void readCareerRecord(const std::vector<int8_t>& bytes);
    void readGeneralRecord(const std::vector<int8_t>& bytes);

    // The record stores, through the toolkit's single-record routines. load
    // returns whether a career was stored.
    bool load();
    void save() const;
};

}  // namespace game
