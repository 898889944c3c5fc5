#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

// Key releases that SDL makes up when the focused window is destroyed, for
// every key it holds at that moment, whether or not the key is still down.
// Passed on at once, a still-held key's next auto-repeat would look like a new
// press (a held F11 would switch the screen mode again at every rebuild). So
// they are held back: the key's next event of its own shows it is still down
// and the made-up release is forgotten; without one within the grace time,
// the key was let go while no window had the keyboard, and the release is due.
class HeldBackKeyReleases {
  public:
    explicit HeldBackKeyReleases(int64_t graceMillis) : m_graceMillis(graceMillis) {}

    void holdBack(int32_t scancode, int32_t windowKey, int64_t nowMillis);
    // Any press or release of the key from the window system.
    void keySeen(int32_t scancode);
    // The window keys whose releases are due now, in scancode order; each is
    // handed out once.
    std::vector<int32_t> takeDue(int64_t nowMillis);
    bool empty() const { return m_held.empty(); }

  private:
    struct Held {
        int32_t windowKey;
        int64_t since;
    };
    const int64_t m_graceMillis;
    std::map<int32_t, Held> m_held;  // by scancode
};

}  // namespace platform
