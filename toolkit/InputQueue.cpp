/*
 * Hands stored callbacks between threads by swapping the pending queue out whole.
 */
#include "toolkit/InputQueue.h"

namespace toolkit {

void InputQueue::post(std::function<void()> event) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.push_back(std::move(event));
}

void InputQueue::dispatch() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        batch.swap(m_events);
    }
    // A callback that throws drops the rest of its batch, already taken off the queue.
    for (auto& event : batch) event();
}

bool InputQueue::empty() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events.empty();
}

}  // namespace toolkit
