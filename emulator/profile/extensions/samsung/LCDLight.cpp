/*
 * Reports the light as unsupported and ignores requests to switch it.
 */
#include "emulator/profile/extensions/samsung/LCDLight.h"

namespace extensions::samsung {

bool LCDLight::isSupported() {
    return false;
}
void LCDLight::on(int32_t) {}
void LCDLight::off() {}

}  // namespace extensions::samsung
