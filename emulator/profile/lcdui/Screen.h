#pragma once

#include "emulator/profile/lcdui/Displayable.h"

namespace lcdui {

// Base of the high-level screens. None of them is ever shown: the host shows
// only the current canvas.
class Screen : public Displayable {
  public:
    Screen();
};

}  // namespace lcdui
