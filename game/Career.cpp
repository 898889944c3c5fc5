/*
 * Keeps career progress: it rates a finished flight, raises that mission's percentage, may open
 * the next mission, and derives the career level from the percentages instead of storing it.
 * Changes stay in memory until save writes them as two records of big-endian ints, one for the
 * career and one for the high-score marks. Loading runs the same layout backwards, so the record
 * writers and readers must agree on field order.
 */
#include "game/Career.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>

#include "emulator/core/ByteArray.h"
#include "toolkit/DataStorage.h"

namespace game {

using toolkit::DataStorage;

namespace {

constexpr int32_t CAREER_FIELDS = Career::CAREER_RECORD_SIZE / 4;

void putInt(std::vector<int8_t>& out, int32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<int8_t>(v >> shift));
}

// The big-endian ints the record holds; a short record gives fewer.
std::vector<int32_t> ints(const std::vector<int8_t>& bytes) {
    std::vector<int32_t> out;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t v = 0;
        // The unsigned cast stops a negative byte from sign-extending over the bytes already
        // shifted in: 0x01 then 0xFF gives 0x01FF.
        for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(bytes[i + k]);
        out.push_back(static_cast<int32_t>(v));
    }
    return out;
}

// Mark i becomes bit i, so marks 0 and 2 give 5. Reordering the marks would change what saved
// records mean.
int32_t bitsOf(const std::array<bool, Career::SNAPSHOT_COUNT>& marks) {
    int32_t bits = 0;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) bits |= 1 << i;
    return bits;
}

void marksFrom(int32_t bits, std::array<bool, Career::SNAPSHOT_COUNT>& marks) {
    for (size_t i = 0; i < marks.size(); ++i) marks[i] = (bits >> i & 1) != 0;
}

// Record 1 of the store; none when the store or the record is missing.
std::optional<std::vector<int8_t>> readRecord(const std::u16string& store) {
    auto in = DataStorage::getRecordInputStream(store);
    std::optional<std::vector<int8_t>> bytes;
    if (in && in->getData()) bytes = *in->getData();
    DataStorage::finishRecordStoreAction();
    return bytes;
}

void writeRecord(const std::u16string& store, const std::vector<int8_t>& bytes) {
    auto out = DataStorage::getRecordOutputStream(store);
    for (int8_t b : bytes) out->writeByte(b);
    DataStorage::finishRecordStoreAction();
}

}  // namespace

int32_t Career::getCareerPercentage() const {
    return std::accumulate(m_careerLevelPercentages.begin(), m_careerLevelPercentages.end(), 0);
}

// One level per full 17 points of the sum, so 50 points give level 2; the clamp holds larger sums
// at the top level.
int32_t Career::getCareerLevel() const {
    return std::clamp(getCareerPercentage() / 17, 0, CAREER_LEVEL_COUNT - 1);
}

// Exact equality is enough because careerFlightFinished and readCareerRecord both cap a percentage
// at par plus bonus.
bool Career::missionAtTop(int32_t mission) const {
    if (mission < 0 || mission >= LEVEL_COUNT) return false;
    return m_careerLevelPercentages[static_cast<size_t>(mission)] ==
           LEVEL_PAR_PERCENTAGES[static_cast<size_t>(mission)] + MISSION_BONUS;
}

int32_t Career::rating(int32_t mission, int32_t totalScore, bool accomplished) {
    const int32_t m = std::clamp(mission, 0, HIGHSCORE_LEVEL);
    // Thirds of the par score, rounded down: with a par of 3000, a score of 2500 gives 7500 / 3000
    // = 2. The 64-bit product keeps high scores from overflowing.
    int32_t r = static_cast<int32_t>(3LL * totalScore / LEVEL_PAR_SCORES[static_cast<size_t>(m)]);
    if (m < HIGHSCORE_LEVEL && r > 1 && !accomplished) r = 1;
    return std::clamp(r, 0, 3);
}

Career::FlightOutcome Career::careerFlightFinished(int32_t mission, int32_t totalScore,
                                                   bool accomplished) {
    FlightOutcome outcome;
    outcome.rating = rating(mission, totalScore, accomplished);
    if (mission < 0 || mission >= LEVEL_COUNT) return outcome;
    const auto m = static_cast<size_t>(mission);
    // Taken before the percentages change, since the level is computed from them.
    const int32_t before = getCareerLevel();
    const int32_t p = LEVEL_PAR_PERCENTAGES[m];
    // p (at most 7) times any score over a par of 3000 or more fits an int32_t.
    int32_t earned =
        static_cast<int32_t>(std::min<int64_t>(p, int64_t(p) * totalScore / LEVEL_PAR_SCORES[m]));
    // A negative score counts as zero before the bonus is added, so an accomplished flight still
    // earns the full bonus.
    earned = std::max(earned, 0);
    if (accomplished) earned += MISSION_BONUS;
    // The best result stands; a poorer repeat flight takes nothing away.
    m_careerLevelPercentages[m] = std::max(m_careerLevelPercentages[m], earned);
    outcome.careerLevelRose = getCareerLevel() > before;
    // Only the newest open mission opens another, so replaying an earlier one has no effect here.
    // After the last mission the value reaches LEVEL_COUNT, which is why readCareerRecord accepts
    // it.
    if (accomplished && m_lastOpenLevel == mission && m_lastOpenLevel < LEVEL_COUNT) {
        ++m_lastOpenLevel;
        outcome.levelOpened = true;
    }
    return outcome;
}

// The high-score marks survive, and the stored records stay unchanged until save.
void Career::erase() {
    m_careerLevelPercentages.fill(0);
    m_lastOpenLevel = 0;
    m_portfolioStuntsCollected.fill(false);
    m_levelsCompleted = false;
    m_careerFullyCompleted = false;
}

std::vector<int8_t> Career::careerRecord() const {
    std::vector<int8_t> out;
    out.reserve(CAREER_RECORD_SIZE);
    putInt(out, bitsOf(m_portfolioStuntsCollected));
    for (int32_t p : m_careerLevelPercentages) putInt(out, p);
    putInt(out, m_lastOpenLevel);
    putInt(out, m_levelsCompleted ? 1 : 0);
    putInt(out, m_careerFullyCompleted ? 1 : 0);
    return out;
}

std::vector<int8_t> Career::generalRecord() const {
    std::vector<int8_t> out;
    putInt(out, bitsOf(m_highscoreStuntsCollected));
    return out;
}

// Fields missing from a short record keep their current values. The fixed indices 13 to 15 match
// careerRecord only while twelve percentages follow the marks.
void Career::readCareerRecord(const std::vector<int8_t>& bytes) {
    const std::vector<int32_t> v = ints(bytes);
    const auto has = [&](size_t i) { return i < v.size(); };
    if (has(0)) marksFrom(v[0], m_portfolioStuntsCollected);
    for (size_t i = 0; i < LEVEL_COUNT && has(1 + i); ++i)
        m_careerLevelPercentages[i] =
            std::clamp(v[1 + i], 0, LEVEL_PAR_PERCENTAGES[i] + MISSION_BONUS);
    if (has(13)) m_lastOpenLevel = std::clamp(v[13], 0, LEVEL_COUNT);
    if (has(14)) m_levelsCompleted = v[14] == 1;
    if (has(15)) m_careerFullyCompleted = v[15] == 1;
    static_assert(CAREER_FIELDS == 16);
}

void Career::readGeneralRecord(const std::vector<int8_t>& bytes) {
    const std::vector<int32_t> v = ints(bytes);
    if (!v.empty()) marksFrom(v[0], m_highscoreStuntsCollected);
}

// The result tells only whether a career record was found; a missing general record leaves the
// high-score marks as they were.
bool Career::load() {
    const auto career = readRecord(RECORDSTORE_NAME_CAREER);
    if (career) readCareerRecord(*career);
    if (const auto general = readRecord(RECORDSTORE_NAME_GENERAL)) readGeneralRecord(*general);
    return career.has_value();
}

void Career::save() const {
    writeRecord(RECORDSTORE_NAME_CAREER, careerRecord());
    writeRecord(RECORDSTORE_NAME_GENERAL, generalRecord());
}

}  // namespace game
