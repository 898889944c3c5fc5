/*
 * Passes key events between threads; take swaps the whole queue out under the lock, so arrival
 * order is kept and no event is handed over twice.
 */
#include "game/flight/FlightInput.h"

namespace game {

void FlightInput::push(const KeyEvent& event) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_events.push_back(event);
}

std::vector<FlightInput::KeyEvent> FlightInput::take() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<KeyEvent> taken;
    taken.swap(m_events);
    return taken;
}

}  // namespace game
