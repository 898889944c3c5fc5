#pragma once

#include "base/Errors.h"
#include "emulator/host/Emulator.h"
