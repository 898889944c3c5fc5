/*
 * Answers the light and vibration calls by reporting the class name to the debug output;
 * durations, levels and frequencies are dropped without a range check.
 */
#include "emulator/profile/extensions/nokia/DeviceControl.h"

#include "emulator/core/DebugOutput.h"

namespace extensions::nokia {

void DeviceControl::announce() {
    core::DebugOutput::announceClassOpen("com.nokia.mid.ui.DeviceControl");
}

void DeviceControl::flashLights(int64_t) {
    announce();
}
void DeviceControl::setLights(int32_t, int32_t) {
    announce();
}
void DeviceControl::startVibra(int32_t, int64_t) {
    announce();
}
void DeviceControl::stopVibra() {
    announce();
}

}  // namespace extensions::nokia
