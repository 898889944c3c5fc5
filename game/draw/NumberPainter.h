#pragma once

#include <cstdint>

#include "game/draw/GamePictures.h"

namespace lcdui {
class Graphics;
}

namespace game {

// Numbers drawn with the digit pictures 0..9.
class NumberPainter {
  public:
    static constexpr int32_t DIGIT_ALIGN_WIDTH = 22;

    explicit NumberPainter(const GamePictures& pictures) : m_pictures(pictures) {}

    // The digits of |value| left to right, each advanced by its width + 1;
    // the anchor places a box 22 px per digit wide and 27 high.
    void drawNumber(lcdui::Graphics& g, int32_t value, int32_t x, int32_t y, int32_t anchor) const;

  private:
    const GamePictures& m_pictures;
};

}  // namespace game
