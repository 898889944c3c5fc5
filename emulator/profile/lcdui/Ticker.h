#pragma once

#include <string>

#include "base/Object.h"

namespace lcdui {

// A ticker that keeps no text.
class Ticker : public base::Object {
  public:
    explicit Ticker(const std::u16string* text);

    virtual const std::u16string* getString();
    virtual void setString(const std::u16string* text);
};

}  // namespace lcdui
