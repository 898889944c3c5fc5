#pragma once

namespace core {

// How the profile asks the host for a frame: the canvas calls it on the game
// thread, and the host paints, presents and returns afterwards.
class RepaintHook {
  public:
    virtual ~RepaintHook() = default;
    virtual void makeMIDletRepaint() = 0;
};

}  // namespace core
