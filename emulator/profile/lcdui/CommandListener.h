#pragma once

namespace lcdui {

class Command;
class Displayable;

// Receiver of soft-key commands; the host never calls it.
class CommandListener {
  public:
    virtual ~CommandListener() = default;
    virtual void commandAction(Command* c, Displayable* d) = 0;
};

}  // namespace lcdui
