#include "emulator/host/Emulator.h"

namespace host {

// The host setting lives in the record store "emu_settings"; until the store
// can be read, a missing setting means full screen.
void Emulator::loadSettings() { emuFullScreenEnabled = true; }

}  // namespace host
