/*
 * Collects key events and gives them out in one batch, leaving an empty queue.
 */
#include "game/flight/FlightInput.h"

namespace game {

void FlightInput::push(const KeyEvent& event) {
    m_events.push_back(event);
}

std::vector<FlightInput::KeyEvent> FlightInput::take() {
    std::vector<KeyEvent> taken;
    taken.swap(m_events);
    return taken;
}

}  // namespace game
