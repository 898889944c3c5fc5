/*
 * Declares the form item interface: constants for appearance and layout, and virtual operations
 * over a class that has no data fields. Subclasses inherit the inert behaviour and override only
 * what they need.
 */
#pragma once

#include <cstdint>
#include <string>

#include "base/Object.h"

namespace lcdui {

class Command;
class ItemCommandListener;

// Base of the form items; an item keeps no label, layout, size or commands.
class Item : public base::Object {
  public:
    static constexpr int32_t PLAIN = 0, HYPERLINK = 1, BUTTON = 2;
    // The values combine with a bitwise or: LAYOUT_RIGHT | LAYOUT_BOTTOM is 2 + 32 = 34.
    // LAYOUT_CENTER is both horizontal bits (1 + 2) and LAYOUT_VCENTER both vertical bits (16 +
    // 32), so compare the masked part, (layout & 3) == LAYOUT_LEFT, instead of testing one bit.
    static constexpr int32_t LAYOUT_DEFAULT = 0, LAYOUT_LEFT = 1, LAYOUT_RIGHT = 2,
                             LAYOUT_CENTER = 3, LAYOUT_TOP = 16, LAYOUT_BOTTOM = 32,
                             LAYOUT_VCENTER = 48, LAYOUT_NEWLINE_BEFORE = 256,
                             LAYOUT_NEWLINE_AFTER = 512, LAYOUT_SHRINK = 1024, LAYOUT_EXPAND = 2048,
                             LAYOUT_VSHRINK = 4096, LAYOUT_VEXPAND = 8192, LAYOUT_2 = 16384;

    Item();

    virtual void addCommand(Command* cmd);
    virtual const std::u16string* getLabel();
    virtual int32_t getLayout();
    virtual int32_t getMinimumHeight();
    virtual int32_t getMinimumWidth();
    virtual int32_t getPreferredHeight();
    virtual int32_t getPreferredWidth();
    virtual void notifyStateChanged();
    virtual void removeCommand(Command* cmd);
    virtual void setDefaultCommand(Command* cmd);
    virtual void setItemCommandListener(ItemCommandListener* listener);
    virtual void setLabel(const std::u16string* label);
    virtual void setLayout(int32_t layout);
    virtual void setPreferredSize(int32_t width, int32_t height);
};

}  // namespace lcdui
