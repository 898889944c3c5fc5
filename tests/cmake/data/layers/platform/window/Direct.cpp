#include <SDL.h>

#include "platform/window/WindowSystem.h"
