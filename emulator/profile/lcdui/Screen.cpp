/*
 * Defines the screen base's constructor, which adds no set-up of its own.
 */
#include "emulator/profile/lcdui/Screen.h"

namespace lcdui {

Screen::Screen() = default;

}  // namespace lcdui
