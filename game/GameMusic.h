#pragma once

#include <cstdint>

#include "game/flight/FlightSound.h"

namespace game {

// The game's music and what plays at the moment: the title's and the menu's
// loops, a level's, the jingles of a mission accomplished and of the endings,
// and what a pause, a resume and the sound setting do to them. It plays
// through the game's sound service and checks the sound setting itself.
class GameMusic {
  public:
    // What plays (m_lastMusicRid): nothing, the title's loop, the menu's, a
    // level's, the menu's to be started again, a jingle.
    static constexpr int32_t CUT_SOUND = -1, TITLE_SOUND = 0, MENU_SOUND = 1, GAME_SOUND = 2,
                             NO_SOUND = 3, ENDING_SOUND = 4;

    explicit GameMusic(FlightSound& sound) : m_sound(sound) {}

    static bool soundOn();
    void playTitleMusic();
    // The menu's loop, unless it plays already.
    void startMenuMusic();
    // Everything stops for a jingle played once.
    void playJingle(int32_t resourceId);
    // The loop of the mission's part of the day, or of the high-score level.
    void playLevelSound(int32_t mission);
    // The sound setting was changed on the menus.
    void settingChanged();
    // A pause cuts the music; a resume stops what is left and waits for the
    // menu's loop to be started again.
    void paused();
    void resumed();
    // The menu's loop from the start, whatever played before.
    void restartMenuMusic();
    // What goes on from the in-game menu: a replay, a level with a state
    // pending, or nothing under way.
    enum class Continuing { Replay, Level, Nothing };
    // The replay's loop, or the mission's for a level; all else stops.
    void levelContinued(Continuing what, int32_t mission);
    // A flight starts; it plays its music itself.
    void flightStarted(bool replay);

    int32_t m_lastMusicRid = CUT_SOUND;

  private:
    FlightSound& m_sound;
};

}  // namespace game
