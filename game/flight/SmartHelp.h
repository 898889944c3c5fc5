#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace game {

// What the help boxes a beginner's flight raises by itself keep: the times of
// the last action presses in the air, so that tapping where holding is meant
// shows, and when a box opened, since a box takes no keys for its first second.
class SmartHelp {
  public:
    static constexpr int32_t DELAY = 1000, TAP_COUNT = 3, TAP_TIME = 1000;

    // An action press in the air at the given clock time; the oldest drops out.
    void tapped(int64_t time) {
        std::rotate(m_smartHelpTapTimes.begin(), m_smartHelpTapTimes.begin() + 1,
                    m_smartHelpTapTimes.end());
        m_smartHelpTapTimes.back() = time;
    }
    void forgetTaps() { m_smartHelpTapTimes.fill(0); }
    // The last TAP_COUNT presses came within TAP_TIME.
    bool tappedQuickly() const {
        return m_smartHelpTapTimes.front() != 0 &&
               m_smartHelpTapTimes.back() - m_smartHelpTapTimes.front() <= TAP_TIME;
    }
    void opened(int64_t now) { m_smartHelpTime = now; }
    bool takesKeys(int64_t now) const { return now - m_smartHelpTime >= DELAY; }

    std::array<int64_t, TAP_COUNT> m_smartHelpTapTimes{};
    int64_t m_smartHelpTime = 0;
};

}  // namespace game
