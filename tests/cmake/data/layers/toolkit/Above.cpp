#include "emulator/profile/lcdui/Image.h"
#include "game/Zavrosk.h"
