/*
 * Accepts requests to switch the light and does nothing with them.
 */
#include "emulator/profile/vendor/siemens/Light.h"

namespace vendor::siemens {

void Light::setLightOn() {}
void Light::setLightOff() {}

}  // namespace vendor::siemens
