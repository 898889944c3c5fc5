#pragma once

#include <cstdint>

namespace vendor::samsung {

// The backlight; not supported on the desktop.
class LCDLight {
  public:
    static bool isSupported();
    static void on(int32_t time);
    static void off();
};

}  // namespace vendor::samsung
