#pragma once

namespace lcdui {

class Command;
class Item;

// Receiver of an item's commands; nothing here calls it.
class ItemCommandListener {
  public:
    virtual ~ItemCommandListener() = default;
    virtual void commandAction(Command* c, Item* item) = 0;
};

}  // namespace lcdui
