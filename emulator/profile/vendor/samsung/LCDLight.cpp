/*
 * Answers that there is no backlight and ignores requests to switch it.
 */
#include "emulator/profile/vendor/samsung/LCDLight.h"

namespace vendor::samsung {

bool LCDLight::isSupported() {
    return false;
}
void LCDLight::on(int32_t) {}
void LCDLight::off() {}

}  // namespace vendor::samsung
