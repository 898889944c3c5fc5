#pragma once

#include <cstdint>

namespace platform {

// Events the window thread delivers to the host, in window-system codes: key
// codes are those of the classic desktop toolkit (Enter 10, Esc 27, arrows
// 37-40, letters 65-90, F1-F12 112-123, ...), coordinates are window client
// pixels, buttons 1-3.
struct WindowEvent {
    enum class Type {
        KeyPressed,
        KeyReleased,
        MousePressed,
        MouseReleased,
        MouseMoved,
        MouseDragged,
        MouseWheel,
        FocusGained,
        FocusLost,
        Iconified,
        Deiconified,
        Closing,
    };

    Type type;
    int32_t keyCode = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;
    int32_t wheelRotation = 0;  // positive: towards the user
};

}  // namespace platform
