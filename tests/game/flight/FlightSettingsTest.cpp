// The flight alone, linked without the shell: settings and the level file
// come in through FlightSettings only.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "game/flight/FlightIds.h"
#include "game/flight/FlightModel.h"
#include "tests/game/flight/ManualClock.h"
#include "tests/game/flight/ScriptedHost.h"

namespace {

using game::FlightIds;
using game::FlightModel;

// Keeps the ids of the music asked for, in order, and drops sound effects and stops.
class MusicLog final : public game::FlightSound {
  public:
    void playMusic(int32_t id, int32_t) override { music.push_back(id); }
    void playSoundFx(int32_t, int32_t) override {}
    void stopAllSounds() override {}
    std::vector<int32_t> music;
};

// Gives every picture the same default size, so that no picture data is needed to start a level.
class NoPictures final : public game::PictureSizes {
  public:
    game::PictureSize pictureSize(int32_t) const override { return {}; }
};

// Four empty blocks: three colours, a seed, no clouds, no records.
std::vector<int8_t> emptyLevelFile() {
    constexpr int32_t kBlocks = 4, kBlockSize = 19, kHeader = 1 + 2 * kBlocks;
    std::vector<int8_t> file{kBlocks};
    for (int32_t b = 0; b < kBlocks; ++b) {
        // An offset counts from just behind its own two bytes, which for block b is position 3 +
        // 2b. Block 0 starts at 9 and gets 6, block 1 starts at 28 and gets 23. The high byte goes
        // first.
        const int32_t offset = kHeader + kBlockSize * b - (3 + 2 * b);
        file.push_back(static_cast<int8_t>(offset >> 8));
        file.push_back(static_cast<int8_t>(offset));
    }
    for (int32_t b = 0; b < kBlocks; ++b) file.insert(file.end(), kBlockSize, 0);
    return file;
}

// Settings held in plain fields that a test changes before the level starts; flightStarted only
// counts its calls.
class MemorySettings final : public game::FlightSettings {
  public:
    int32_t selectedMission() const override { return mission; }
    int32_t playerCount() const override { return players; }
    bool soundOn() const override { return sound; }
    void flightStarted() override { ++started; }
    std::optional<std::vector<int8_t>> levelFile() const override { return file; }

    int32_t mission = 0, players = 1, started = 0;
    bool sound = true;
    std::optional<std::vector<int8_t>> file = emptyLevelFile();
};

// The model is declared last because it is built from the members above it, which must exist
// before it and outlive it.
struct StandaloneFlight {
    // Without recording, the text boxes that the tests read from the host would not be kept.
    StandaloneFlight() { host.recording = true; }

    flighttest::ManualClock clock;
    MusicLog sound;
    NoPictures pictures;
    flighttest::ScriptedHost host;
    MemorySettings settings;
    FlightModel model{host, settings, sound, clock, pictures};
};

TEST(FlightSettings, ALevelStartReadsMissionPlayersAndSoundFromThem) {
    struct Case {
        const char* what;
        int32_t mission, players;
        bool sound;
        int32_t playedLevel;
        std::vector<int32_t> texts;
        int32_t playerNumber;
        std::vector<int32_t> music;
    };
    const Case cases[] = {
        {"a career mission with sound",
         2,
         1,
         true,
         2,
         {FlightIds::LEVEL_NAME_TIDS[2], FlightIds::LEVEL_INSTRUCTION_TIDS[2]},
         0,
         {110}},
        {"a later career mission without sound",
         9,
         1,
         false,
         9,
         {FlightIds::LEVEL_NAME_TIDS[9], FlightIds::LEVEL_INSTRUCTION_TIDS[9]},
         0,
         {}},
        {"the high-score level for one player",
         12,
         1,
         true,
         12,
         {FlightIds::TID_LEVEL_HIGHSCORE_NAME, FlightIds::TID_LEVEL_HIGHSCORE_INSTRUCTIONS_SINGLE},
         0,
         {112}},
        {"the high-score level names the player when several take turns",
         12,
         3,
         true,
         12,
         {FlightIds::TID_LEVEL_HIGHSCORE_NAME, FlightIds::TID_LEVEL_HIGHSCORE_INSTRUCTIONS},
         2,
         {112}},
        {"a stored mission past the last is the high-score level",
         40,
         1,
         false,
         12,
         {FlightIds::TID_LEVEL_HIGHSCORE_NAME, FlightIds::TID_LEVEL_HIGHSCORE_INSTRUCTIONS_SINGLE},
         0,
         {}},
    };
    // The settings have to be in place before startGame, which reads them there. A stored mission
    // of 40 is played as 12, and with the sound off no music is asked for at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandaloneFlight f;
        f.settings.mission = c.mission;
        f.settings.players = c.players;
        f.settings.sound = c.sound;
        // Players count from 0 here, so the second one is shown as number 2 when three take turns;
        // a single player gets 0 and the text without a number.
        f.model.m_currentPlayer = 1;
        f.model.startGame(false);
        EXPECT_EQ(c.playedLevel, f.model.m_lastPlayedLevel);
        EXPECT_TRUE(f.model.m_levelLoaded);
        EXPECT_EQ(1, f.settings.started);
        // Stops the case here if no box was opened, since the next lines read the first one.
        ASSERT_EQ(1u, f.host.opened.size());
        EXPECT_EQ(c.texts, f.host.opened[0].textIds);
        EXPECT_EQ(c.playerNumber, f.host.opened[0].playerNumber);
        EXPECT_EQ(c.music, f.sound.music);
    }
}

TEST(FlightSettings, AMissingLevelFileFailsTheLevelStart) {
    StandaloneFlight f;
    f.settings.file.reset();
    EXPECT_THROW(f.model.startGame(false), base::IOException);
    EXPECT_FALSE(f.model.m_levelLoaded);
    // A flight counts as started only once its level is loaded, so a failed start must leave the
    // count alone.
    EXPECT_EQ(0, f.settings.started);
}

}  // namespace
