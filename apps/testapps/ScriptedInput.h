#pragma once

#include <cstdint>
#include <functional>

namespace testapps {

// Reads commands from the standard input on a thread of its own and turns
// them into events of the headless window system: "key N" (a press and a
// release of window key code N), "click X Y" (the first button) and "close"
// (the window's close button); "press N" / "release N" and "mousedown X Y" /
// "mouseup X Y" for held keys and buttons, "focus lost" / "focus gained", and
// "step N" (the frame time of a driven clock), and "frames", which prints the
// count of presented frames. Presented frames are counted,
// not kept. Does nothing on any other window system.
class ScriptedInput {
  public:
    static void start();
    static inline std::function<void(int32_t)> sm_onStep;
};

}  // namespace testapps
