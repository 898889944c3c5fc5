/*
 * Chooses which music plays and remembers it in m_lastMusicRid, so that later calls can tell
 * whether to restart, replace or leave it. The marker is also set to values that stand for no
 * loop, after a pause or with the sound off, and these steer what the menu and the sound setting
 * do next.
 */
#include "game/GameMusic.h"

#include "game/flight/FlightModel.h"
#include "toolkit/DataStorage.h"
#include "toolkit/KelvoSound.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using toolkit::DataStorage;
using toolkit::ResourceIDs;

bool GameMusic::soundOn() {
    return DataStorage::get(DataStorage::SOUND) == DataStorage::SOUND_ON;
}

void GameMusic::playTitleMusic() {
    if (!soundOn()) return;
    m_sound.playMusic(ResourceIDs::RID_SND_MUSIC_TITLE, toolkit::KelvoSound::CONTINUOUS_LOOPING);
    m_lastMusicRid = TITLE_SOUND;
}

void GameMusic::startMenuMusic() {
    // The marker is what keeps the loop from restarting on each menu change.
    if (!soundOn() || m_lastMusicRid == MENU_SOUND) return;
    m_sound.stopAllSounds();
    m_sound.playMusic(ResourceIDs::RID_SND_MUSIC_MENU, toolkit::KelvoSound::CONTINUOUS_LOOPING);
    m_lastMusicRid = MENU_SOUND;
}

void GameMusic::playJingle(int32_t resourceId) {
    if (!soundOn()) return;
    m_sound.stopAllSounds();
    m_sound.playMusic(resourceId, FlightSound::PLAY_ONCE);
    m_lastMusicRid = ENDING_SOUND;
}

// Missions 0..3 get the morning, 4..7 the storm and the later ones the evening; the high-score
// level is tested before these ranges. The marker is left to the caller.
void GameMusic::playLevelSound(int32_t mission) {
    if (!soundOn()) return;
    const int32_t music = mission == FlightModel::HIGHSCORE_LEVEL
                              ? ResourceIDs::RID_SND_MUSIC_BG_HIGHSCORE
                          : mission < 4 ? ResourceIDs::RID_SND_MUSIC_BG_MORNING
                          : mission < 8 ? ResourceIDs::RID_SND_MUSIC_BG_STORM
                                        : ResourceIDs::RID_SND_MUSIC_BG_EVENING;
    m_sound.playMusic(music, toolkit::KelvoSound::CONTINUOUS_LOOPING);
}

void GameMusic::settingChanged() {
    if (soundOn()) {
        // After a pause the marker is CUT_SOUND, and switching the sound on leaves the music
        // stopped.
        if (m_lastMusicRid != TITLE_SOUND && m_lastMusicRid != MENU_SOUND &&
            m_lastMusicRid != CUT_SOUND) {
            m_sound.stopAllSounds();
            m_sound.playMusic(ResourceIDs::RID_SND_MUSIC_MENU,
                              toolkit::KelvoSound::CONTINUOUS_LOOPING);
            m_lastMusicRid = MENU_SOUND;
        }
    } else {
        if (m_lastMusicRid != NO_SOUND) m_sound.stopAllSounds();
        m_lastMusicRid = NO_SOUND;
    }
}

void GameMusic::paused() {
    m_lastMusicRid = CUT_SOUND;
    m_sound.stopAllSounds();
}

void GameMusic::resumed() {
    m_lastMusicRid = NO_SOUND;
    m_sound.stopAllSounds();
}

void GameMusic::restartMenuMusic() {
    // Any marker but MENU_SOUND would pass the check in startMenuMusic; without this a playing
    // menu loop would just go on.
    m_lastMusicRid = CUT_SOUND;
    startMenuMusic();
}

void GameMusic::levelContinued(Continuing what, int32_t mission) {
    if (!soundOn()) return;
    m_sound.stopAllSounds();
    m_lastMusicRid = GAME_SOUND;
    if (what == Continuing::Replay) {
        m_sound.playMusic(ResourceIDs::RID_SND_MUSIC_TITLE,
                          toolkit::KelvoSound::CONTINUOUS_LOOPING);
    } else if (what == Continuing::Level) {
        playLevelSound(mission);
    }
}

void GameMusic::flightStarted(bool replay) {
    // A replay with the sound off leaves the marker as it was.
    if (!replay || soundOn()) m_lastMusicRid = GAME_SOUND;
}

}  // namespace game
