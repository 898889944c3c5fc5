#pragma once

namespace vendor::siemens {

// The display light; the desktop has none.
class Light {
  public:
    static void setLightOn();
    static void setLightOff();
};

}  // namespace vendor::siemens
