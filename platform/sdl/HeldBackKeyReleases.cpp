#include "platform/sdl/HeldBackKeyReleases.h"

namespace platform {

void HeldBackKeyReleases::holdBack(int32_t scancode, int32_t windowKey, int64_t nowMillis) {
    // A second rebuild while still held keeps the first time: the grace runs
    // from when the key was last seen.
    m_held.try_emplace(scancode, Held{windowKey, nowMillis});
}

void HeldBackKeyReleases::keySeen(int32_t scancode) {
    m_held.erase(scancode);
}

std::vector<int32_t> HeldBackKeyReleases::takeDue(int64_t nowMillis) {
    std::vector<int32_t> due;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (nowMillis - it->second.since >= m_graceMillis) {
            due.push_back(it->second.windowKey);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

}  // namespace platform
