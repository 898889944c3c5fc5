#pragma once

#include <cstdint>

namespace extensions::nokia {

// Lights and vibration; the desktop has neither, so nothing happens.
class DeviceControl {
  public:
    static void flashLights(int64_t duration);
    static void setLights(int32_t num, int32_t level);
    static void startVibra(int32_t frequency, int64_t duration);
    static void stopVibra();

  private:
    static void announce();
};

}  // namespace extensions::nokia
