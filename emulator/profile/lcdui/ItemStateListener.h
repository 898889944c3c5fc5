#pragma once

namespace lcdui {

class Item;

// Receiver of item changes; nothing here calls it.
class ItemStateListener {
  public:
    virtual ~ItemStateListener() = default;
    virtual void itemStateChanged(Item* item) = 0;
};

}  // namespace lcdui
