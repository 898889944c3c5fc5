#include "emulator/host/Emulator.h"
#include "platform/sdl/SdlWindowSystem.h"
