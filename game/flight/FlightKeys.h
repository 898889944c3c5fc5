#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/flight/FlightInput.h"
#include "game/flight/SmartHelp.h"

namespace game {

// The keys of a flight and the developer mode they switch on. Keys are queued
// as they come and applied at the top of the next pass, each as a logical key:
// ACTION, UP and DOWN are counted until the pass that uses them, ACTION in the
// air holds the flap and is a tap for the help, and the developer code is
// typed digit by digit while the cannon aims. With the mode on, '#', '*' and
// '1' ask the flight to end the level or to refill the flapping power; what
// they ask is for the flight to carry out.
class FlightKeys {
  public:
    // Logical keys.
    static constexpr int32_t KEY_NONE = -1, KEY_ACTION = 1, KEY_UP = 2, KEY_DOWN = 3, STAR = 4,
                             POUND = 5, NUM_0 = 10, NUM_1 = 11, NUM_2 = 12, NUM_9 = 19;
    static constexpr int32_t POINTER_KEY_CODE = INT32_MIN;
    static constexpr int32_t GAME_ACTION_UP = 1, GAME_ACTION_DOWN = 6, GAME_ACTION_FIRE = 8;
    // The developer code, each digit within this time of the one before.
    static constexpr std::array<int32_t, 10> CHEAT_CODE = {2, 7, 9, 3, 5, 8, 4, 6, 2, 9};
    static constexpr int32_t MAX_CHEAT_NUMBER_TIME = 3000;

    // Where the flight stands as a press is applied.
    struct Situation {
        // The cannon aims (SHOOT_ANGLE).
        bool aiming = false;
        // The hero is in the air (FLIGHT or SNAPSHOT).
        bool inTheAir = false;
        // The mission is not the high-score level.
        bool careerMission = false;
        // The flight can still be ended: no replay, mission not accomplished.
        bool levelOpen = false;
    };
    // What a press asks of the flight.
    enum class Ask { Nothing, EndLevelWithScores, EndLevel, RefillFlapping, DeveloperModeOn };

    explicit FlightKeys(SmartHelp& help) : m_help(help) {}
    FlightKeys(const FlightKeys&) = delete;
    FlightKeys& operator=(const FlightKeys&) = delete;

    void queue(const FlightInput::KeyEvent& event) { m_input.push(event); }
    // Everything queued since the last pass, in order.
    std::vector<FlightInput::KeyEvent> take() { return m_input.take(); }

    static int32_t logicalKey(int32_t keyCode, int32_t gameAction, bool aiming);
    Ask press(const FlightInput::KeyEvent& event, const Situation& now);
    void release(const FlightInput::KeyEvent& event, bool aiming);
    // dt ms of the cannon's sweep: a digit too late starts the code again.
    void runCodeTimer(int32_t dt);
    void clearCounts() { m_actionKeyCounter = m_upKeyCounter = m_downKeyCounter = 0; }

    int32_t m_actionKeyCounter = 0, m_upKeyCounter = 0, m_downKeyCounter = 0;
    // The flap key is held.
    bool m_glide = false;
    int32_t m_cheatLevel = 0;
    int32_t m_cheatTimeLeft = 0;
    bool m_cheatON = false;

  private:
    SmartHelp& m_help;
    FlightInput m_input;
};

}  // namespace game
