#include "emulator/core/HostState.h"
#include "toolkit/Resource.h"
