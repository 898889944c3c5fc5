#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"

namespace lcdui {

class Command;
class CommandListener;
class Ticker;

// Base of everything that can be shown. There is one screen of fixed size, the
// host canvas; commands and tickers are never shown.
class Displayable : public base::Object {
  public:
    Displayable();
    ~Displayable() override = default;

    virtual void addCommand(Command* cmd);
    virtual int32_t getHeight();
    virtual Ticker* getTicker();
    virtual const std::u16string* getTitle();
    virtual int32_t getWidth();
    virtual bool isShown();
    virtual void removeCommand(Command* cmd);
    virtual void setCommandListener(CommandListener* listener);
    virtual void setTicker(Ticker* ticker);
    virtual void setTitle(const std::u16string* title);
    virtual void sizeChanged(int32_t w, int32_t h);
};

}  // namespace lcdui
