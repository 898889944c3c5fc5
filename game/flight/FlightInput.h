#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace game {

// Key presses and releases as they arrive on the window thread, handed to
// the game thread at the top of its next update.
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
    std::mutex m_lock;
    std::vector<KeyEvent> m_events;
};

}  // namespace game
