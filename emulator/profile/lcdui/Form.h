#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/profile/lcdui/Screen.h"

namespace lcdui {

class Image;
class Item;
class ItemStateListener;

// A form that keeps nothing: appended items are dropped, so it always reports
// itself empty and of size 0 x 0.
class Form : public Screen {
  public:
    explicit Form(const std::u16string* title);
    Form(const std::u16string* title, const std::vector<Item*>& items);

    int32_t getHeight() override;
    int32_t getWidth() override;
    virtual int32_t append(const std::u16string* str);
    virtual int32_t append(const std::shared_ptr<Image>& img);
    virtual int32_t append(Item* item);
    // "delete" is a C++ keyword.
    virtual void delete_(int32_t itemNum);
    virtual void deleteAll();
    virtual Item* get(int32_t itemNum);
    virtual void insert(int32_t itemNum, Item* item);
    virtual void set(int32_t itemNum, Item* item);
    virtual void setItemStateListener(ItemStateListener* listener);
    virtual int32_t size();
};

}  // namespace lcdui
