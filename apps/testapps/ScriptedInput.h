#pragma once

namespace testapps {

// Reads commands from the standard input on a thread of its own and turns
// them into events of the headless window system: "key N" (a press and a
// release of window key code N), "click X Y" (the first button) and "close"
// (the window's close button). Presented frames are counted, not kept. Does
// nothing on any other window system.
class ScriptedInput {
  public:
    static void start();
};

}  // namespace testapps
