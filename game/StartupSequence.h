#pragma once

#include <cstdint>

#include "toolkit/MenuDraw.h"

namespace game {

// The studio splash, the warning pages and the title after the sound
// question: which screen shows, when it started and ends, and the fades.
class StartupSequence {
  public:
    static constexpr int32_t NO_STARTUP_SCREEN = -1, KELVO_SPLASH_SCREEN = 0, WARNING_SCREEN = 1,
                             TITLE_SCREEN = 2;
    static constexpr int32_t SPLASH_FADE_DURATION = 2000;
    static constexpr int32_t SPLASH_TIME = 6000, FIRST_WARNING_TIME = 8000, WARNING_TIME = 9000,
                             TITLE_TIME = 9000;

    // What happens outside at a step.
    enum class Event { None, Started, TitleShown, Ended };

    // t: the toolkit's time in mode. keyPressed is consumed.
    Event update(int32_t t, bool& keyPressed, int32_t warningPageCount, bool hasTitle);
    // The fade overlay's alpha at t, 0 when none.
    int32_t fadeAlpha(int32_t t) const;

    int32_t m_currentStartupScreen = NO_STARTUP_SCREEN;
    int32_t m_startOfStartupScreenTimer = 0;
    int32_t m_endOfStartupScreenTimer = 0;
    int32_t m_timeOfStartupScreen = 0;
    int32_t m_warningPage = 0;
    // The first row of the warning's title and the pages of its text.
    toolkit::TextRows m_warningTitle;
    toolkit::TextPages m_warningText;
};

}  // namespace game
