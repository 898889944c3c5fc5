#pragma once

#include <cstdint>
#include <vector>

namespace game {

// Key presses and releases as the game thread's input dispatch hands them to
// the flight; they take effect at the top of its next update. Both ends run
// on the game thread, so no lock is needed.
class FlightInput {
  public:
    struct KeyEvent {
        bool pressed = true;
        int32_t keyCode = 0;
        int32_t gameAction = 0;
        int64_t time = 0;  // clock time of arrival
    };

    void push(const KeyEvent& event);
    std::vector<KeyEvent> take();

  private:
    std::vector<KeyEvent> m_events;
};

}  // namespace game
