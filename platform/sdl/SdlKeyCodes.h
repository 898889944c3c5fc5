#pragma once

#include <cstdint>

namespace platform {

// Translates SDL key codes once, here, into the window-system key codes the
// host's key tables use (Enter 10, Esc 27, arrows 37-40, letters 65-90, keypad
// digits 96-105, F1-F12 112-123, Delete 127, ...).
class SdlKeyCodes {
  public:
    // 0 for a key the host has no code for.
    static int32_t toWindowKey(int32_t sdlKeycode);
};

}  // namespace platform
