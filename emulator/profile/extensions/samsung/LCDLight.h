#pragma once

#include <cstdint>

namespace extensions::samsung {

// The backlight; not supported on the desktop.
class LCDLight {
  public:
    static bool isSupported();
    static void on(int32_t time);
    static void off();
};

}  // namespace extensions::samsung
