#pragma once

#include <cstdint>

#include "emulator/profile/lcdui/Canvas.h"

namespace extensions::nokia {

// Nokia's full-screen canvas: a profile canvas that refuses commands.
class FullCanvas : public lcdui::Canvas {
  public:
    static constexpr int32_t KEY_UP_ARROW = -1, KEY_DOWN_ARROW = -2, KEY_LEFT_ARROW = -3,
                             KEY_RIGHT_ARROW = -4, KEY_SOFTKEY3 = -5, KEY_SOFTKEY1 = -6,
                             KEY_SOFTKEY2 = -7, KEY_SEND = -10, KEY_END = -11;

    FullCanvas();

    // A full canvas has no room for soft-key labels: both are illegal-state errors.
    void addCommand(lcdui::Command* cmd) override;
    void setCommandListener(lcdui::CommandListener* listener) override;
};

}  // namespace extensions::nokia
