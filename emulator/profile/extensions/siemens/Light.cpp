/*
 * Accepts calls to switch the display light and does nothing.
 */
#include "emulator/profile/extensions/siemens/Light.h"

namespace extensions::siemens {

void Light::setLightOn() {}
void Light::setLightOff() {}

}  // namespace extensions::siemens
