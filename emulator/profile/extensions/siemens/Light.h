#pragma once

namespace extensions::siemens {

// The display light; the desktop has none.
class Light {
  public:
    static void setLightOn();
    static void setLightOff();
};

}  // namespace extensions::siemens
