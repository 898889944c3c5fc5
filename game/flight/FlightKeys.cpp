/*
 * Turns raw key codes into logical keys and applies them to the counters, the flap flag and the
 * developer code. A press also reports taps to the help and returns at most one Ask for the caller
 * to carry out. Releases matter for ACTION alone, and the code timer runs apart from the keys.
 */
#include "game/flight/FlightKeys.h"

namespace game {

int32_t FlightKeys::logicalKey(int32_t keyCode, int32_t gameAction, bool aiming) {
    if (keyCode == POINTER_KEY_CODE) return KEY_ACTION;
    if (keyCode == 1 && !aiming) return KEY_UP;
    if (keyCode == 6 && !aiming) return KEY_DOWN;
    if (keyCode == '*') return STAR;
    if (keyCode == '#') return POUND;
    // Digits are tested before game actions, so a number key that also carries FIRE stays a digit:
    // '7' becomes 10 + 7 = 17.
    if (keyCode >= '0' && keyCode <= '9') return NUM_0 + keyCode - '0';
    if (gameAction == GAME_ACTION_FIRE) return KEY_ACTION;
    if (gameAction == GAME_ACTION_UP) return KEY_UP;
    if (gameAction == GAME_ACTION_DOWN) return KEY_DOWN;
    return KEY_NONE;
}

FlightKeys::Ask FlightKeys::press(const FlightInput::KeyEvent& event, const Situation& now) {
    const int32_t key = logicalKey(event.keyCode, event.gameAction, now.aiming);
    Ask ask = Ask::Nothing;
    if (key == KEY_ACTION) {
        ++m_actionKeyCounter;
        if (now.inTheAir) {
            m_glide = true;
            m_help.tapped(event.time);
        }
    }
    // The developer keys end the level wherever it stands, a text box open
    // or the hero still in the cannon.
    if (m_cheatON && now.levelOpen && now.careerMission) {
        if (key == POUND) {
            ask = Ask::EndLevelWithScores;
        } else if (key == STAR) {
            ask = Ask::EndLevel;
        } else if (key == NUM_1) {
            ask = Ask::RefillFlapping;
        }
    }
    // A wrong digit leaves the progress as it is. The last digit resets the index, which keeps it
    // inside the code.
    if (key >= NUM_2 && key <= NUM_9 && now.aiming && now.careerMission &&
        key - NUM_0 == CHEAT_CODE[m_cheatLevel]) {
        ++m_cheatLevel;
        m_cheatTimeLeft = MAX_CHEAT_NUMBER_TIME;
        if (m_cheatLevel == static_cast<int32_t>(CHEAT_CODE.size())) {
            m_cheatLevel = 0;
            m_cheatON = true;
            ask = Ask::DeveloperModeOn;
        }
    }
    if (key == KEY_UP) ++m_upKeyCounter;
    if (key == KEY_DOWN) ++m_downKeyCounter;
    return ask;
}

void FlightKeys::release(const FlightInput::KeyEvent& event, bool aiming) {
    if (logicalKey(event.keyCode, event.gameAction, aiming) == KEY_ACTION) m_glide = false;
}

void FlightKeys::runCodeTimer(int32_t dt) {
    m_cheatTimeLeft -= dt;
    // At exactly 0 the next digit still counts.
    if (m_cheatTimeLeft < 0) {
        m_cheatLevel = 0;
        m_cheatTimeLeft = 0;
    }
}

}  // namespace game
