#pragma once

#include <cstdint>

#include "base/Object.h"

namespace lcdui {

class Graphics;

// Base of the game API's layers. A layer keeps no position or visibility:
// it sits at (0, 0), has size 0 x 0 and is never visible.
class Layer : public base::Object {
  public:
    Layer();

    virtual void move(int32_t dx, int32_t dy);
    virtual void paint(Graphics& g) = 0;
    virtual void setPosition(int32_t x, int32_t y);
    virtual void setVisible(bool visible);
    int32_t getHeight();
    int32_t getWidth();
    int32_t getX();
    int32_t getY();
    bool isVisible();
};

}  // namespace lcdui
