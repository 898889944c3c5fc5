/*
 * Steps through the splash, the warning pages and the title by comparing the caller's time with
 * the end of the current screen. update is called again and again with a rising t and reports what
 * the caller has to react to. After Ended the state is back at NO_STARTUP_SCREEN, so one more call
 * would start over. fadeAlpha reads the same start and end times.
 */
#include "game/StartupSequence.h"

#include <algorithm>

namespace game {

StartupSequence::Event StartupSequence::update(int32_t t, bool& keyPressed,
                                               int32_t warningPageCount, bool hasTitle) {
    m_timeOfStartupScreen = t;
    const auto begin = [&](int32_t screen, int32_t length) {
        m_currentStartupScreen = screen;
        m_startOfStartupScreenTimer = t;
        m_endOfStartupScreenTimer = t + length;
    };
    switch (m_currentStartupScreen) {
        case NO_STARTUP_SCREEN:
            begin(KELVO_SPLASH_SCREEN, SPLASH_TIME);
            return Event::Started;
        case KELVO_SPLASH_SCREEN:
            // A key does not shorten the splash.
            if (t > m_endOfStartupScreenTimer) {
                begin(WARNING_SCREEN, FIRST_WARNING_TIME);
                m_warningPage = 0;
                keyPressed = false;
            }
            return Event::None;
        case WARNING_SCREEN:
            if (t > m_endOfStartupScreenTimer || keyPressed) {
                keyPressed = false;
                if (++m_warningPage < warningPageCount) {
                    begin(WARNING_SCREEN, WARNING_TIME);
                    return Event::None;
                }
                // Without a title the fall-through ends the sequence in this same call; with one,
                // TitleShown comes first and later calls time it.
                begin(TITLE_SCREEN, TITLE_TIME);
                if (hasTitle) return Event::TitleShown;
            } else {
                return Event::None;
            }
            [[fallthrough]];
        default:
            if (!hasTitle || t > m_endOfStartupScreenTimer || keyPressed) {
                keyPressed = false;
                m_currentStartupScreen = NO_STARTUP_SCREEN;
                return Event::Ended;
            }
            return Event::None;
    }
}

int32_t StartupSequence::fadeAlpha(int32_t t) const {
    const int32_t start = m_startOfStartupScreenTimer, end = m_endOfStartupScreenTimer;
    int32_t alpha = 0;
    // Alpha falls from 255 at the start to 0 after 2000; at 500 it is (-127500 + 510000) / 2000 =
    // 191.
    if (t - start < SPLASH_FADE_DURATION)
        alpha = ((start - t) * 255 + 510000) / SPLASH_FADE_DURATION;
    else if (end - t < SPLASH_FADE_DURATION)
        alpha = ((t - end) * 255 + 510000) / SPLASH_FADE_DURATION;
    return std::clamp(alpha, 0, 255);
}

}  // namespace game
