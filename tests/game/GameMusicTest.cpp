// What the game's music does on each turn of the game, from what plays at
// the moment and the sound setting: the calls to the sound service and what
// plays afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameMusic.h"
#include "tests/game/flight/RecordingSound.h"
#include "toolkit/DataStorage.h"
#include "toolkit/ResourceIDs.h"

namespace {

using game::GameMusic;
using toolkit::DataStorage;
using toolkit::ResourceIDs;
using Log = std::vector<std::string>;

// Builds the log line of a piece that loops: its id and a loop count of -1. The format must match
// the lines RecordingSound writes.
std::string loop(int32_t id) {
    return "music " + std::to_string(id) + " -1";
}

// Each row puts the music into a known state, makes one call on it, and checks the sound calls and
// the state left behind.
TEST(GameMusic, EachTurnPlaysFromWhatPlaysAndTheSetting) {
    const std::string menu = loop(ResourceIDs::RID_SND_MUSIC_MENU);
    // Ends in PLAY_ONCE where loop() has -1, so a jingle that kept looping would not match.
    const std::string once = "music " + std::to_string(ResourceIDs::RID_SND_MUSIC_GAME_COMPLETE) +
                             " " + std::to_string(game::FlightSound::PLAY_ONCE);
    // An empty log means the turn must make no sound call. Turning the sound on depends on what
    // plays: after a level it starts the menu's loop, over the title it changes nothing, and after
    // a pause it waits for levelContinued(). That call stops the old sound even when nothing is
    // pending, while playLevelSound() sends no stop of its own. Without sound, a flight is still
    // noted as GAME_SOUND but a replay leaves NO_SOUND.
    const struct {
        const char* what;
        int32_t playing;
        bool soundOn;
        std::function<void(GameMusic&)> turn;
        Log log;
        int32_t playsAfter;
    } cases[] = {
        {"sound on after a level: the menu's loop",
         GameMusic::GAME_SOUND,
         true,
         [](GameMusic& m) { m.settingChanged(); },
         {"stop", menu},
         GameMusic::MENU_SOUND},
        {"sound on over the title: it plays on",
         GameMusic::TITLE_SOUND,
         true,
         [](GameMusic& m) { m.settingChanged(); },
         {},
         GameMusic::TITLE_SOUND},
        {"sound on after a pause: nothing yet",
         GameMusic::CUT_SOUND,
         true,
         [](GameMusic& m) { m.settingChanged(); },
         {},
         GameMusic::CUT_SOUND},
        {"sound off: everything stops",
         GameMusic::MENU_SOUND,
         false,
         [](GameMusic& m) { m.settingChanged(); },
         {"stop"},
         GameMusic::NO_SOUND},
        {"sound off again: nothing to stop",
         GameMusic::NO_SOUND,
         false,
         [](GameMusic& m) { m.settingChanged(); },
         {},
         GameMusic::NO_SOUND},
        {"the menu's loop plays on",
         GameMusic::MENU_SOUND,
         true,
         [](GameMusic& m) { m.startMenuMusic(); },
         {},
         GameMusic::MENU_SOUND},
        {"the menu's loop from the start",
         GameMusic::MENU_SOUND,
         true,
         [](GameMusic& m) { m.restartMenuMusic(); },
         {"stop", menu},
         GameMusic::MENU_SOUND},
        {"a jingle",
         GameMusic::MENU_SOUND,
         true,
         [](GameMusic& m) { m.playJingle(ResourceIDs::RID_SND_MUSIC_GAME_COMPLETE); },
         {"stop", once},
         GameMusic::ENDING_SOUND},
        {"no jingle without sound",
         GameMusic::NO_SOUND,
         false,
         [](GameMusic& m) { m.playJingle(ResourceIDs::RID_SND_MUSIC_GAME_COMPLETE); },
         {},
         GameMusic::NO_SOUND},
        {"a pause",
         GameMusic::GAME_SOUND,
         true,
         [](GameMusic& m) { m.paused(); },
         {"stop"},
         GameMusic::CUT_SOUND},
        {"a replay goes on",
         GameMusic::CUT_SOUND,
         true,
         [](GameMusic& m) { m.levelContinued(GameMusic::Continuing::Replay, 5); },
         {"stop", loop(ResourceIDs::RID_SND_MUSIC_TITLE)},
         GameMusic::GAME_SOUND},
        {"a level goes on",
         GameMusic::CUT_SOUND,
         true,
         [](GameMusic& m) { m.levelContinued(GameMusic::Continuing::Level, 5); },
         {"stop", loop(ResourceIDs::RID_SND_MUSIC_BG_STORM)},
         GameMusic::GAME_SOUND},
        {"a level with no state pending stays quiet",
         GameMusic::CUT_SOUND,
         true,
         [](GameMusic& m) { m.levelContinued(GameMusic::Continuing::Nothing, 5); },
         {"stop"},
         GameMusic::GAME_SOUND},
        {"a level goes on without sound",
         GameMusic::NO_SOUND,
         false,
         [](GameMusic& m) { m.levelContinued(GameMusic::Continuing::Level, 5); },
         {},
         GameMusic::NO_SOUND},
        {"the high-score level's loop",
         GameMusic::GAME_SOUND,
         true,
         [](GameMusic& m) { m.playLevelSound(12); },
         {loop(ResourceIDs::RID_SND_MUSIC_BG_HIGHSCORE)},
         GameMusic::GAME_SOUND},
        {"a replay started without sound plays nothing",
         GameMusic::NO_SOUND,
         false,
         [](GameMusic& m) { m.flightStarted(true); },
         {},
         GameMusic::NO_SOUND},
        {"a flight started without sound",
         GameMusic::NO_SOUND,
         false,
         [](GameMusic& m) { m.flightStarted(false); },
         {},
         GameMusic::GAME_SOUND},
    };
    for (const auto& c : cases) {
        // Adds the row's description to a failure message, since all rows share the same two
        // checks.
        SCOPED_TRACE(c.what);
        // The setting is static, so each row sets it before the music object exists; otherwise the
        // row before would decide it.
        DataStorage::set(DataStorage::SOUND,
                         c.soundOn ? DataStorage::SOUND_ON : DataStorage::SOUND_OFF);
        flighttest::RecordingSound sound;
        // Switched on before GameMusic is built, so a call from its constructor would also count
        // against the row.
        sound.recording = true;
        GameMusic music(sound);
        // The state is written straight into the field. Reaching it by playing something would add
        // lines to the log.
        music.m_lastMusicRid = c.playing;
        c.turn(music);
        // Compares the whole list in order: a stop that came after the new music, and so silenced
        // it, would fail.
        EXPECT_EQ(c.log, sound.log);
        // The next turn is decided from this value, so it is checked even where no sound call is
        // expected.
        EXPECT_EQ(c.playsAfter, music.m_lastMusicRid);
    }
}

}  // namespace
