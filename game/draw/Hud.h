#pragma once

#include <cstdint>

#include "game/draw/Camera.h"
#include "game/draw/GamePictures.h"
#include "game/draw/NumberPainter.h"

namespace lcdui {
class Graphics;
}

namespace game {

class FlightModel;

// What is drawn over the flight: the score, the flapping-power bar, the
// ball pointing at the next target, the hovering score and the combo digit.
class Hud {
  public:
    static constexpr int32_t MARGIN = 21, TARGET_BALL_SIZE = 40, TARGET_COLOUR = 0xFF0000;

    Hud(const GamePictures& pictures, const NumberPainter& numbers)
        : m_pictures(pictures), m_numbers(numbers) {}

    void drawHud(lcdui::Graphics& g, const FlightModel& model, const Camera& camera) const;
    // Combo power, the sign and the points from x, or the points alone at x
    // when no combo runs; anchored as drawNumber.
    void drawComboScore(lcdui::Graphics& g, int32_t comboPower, int32_t points, int32_t x,
                        int32_t y, int32_t anchor) const;
    // The combo digit (1..9) of the 3 x 3 grid centred at x, top at y.
    void drawComboDigit(lcdui::Graphics& g, int32_t combo, int32_t x, int32_t y) const;

  private:
    void drawPowerBar(lcdui::Graphics& g, const FlightModel& model) const;
    void drawTargetBall(lcdui::Graphics& g, const FlightModel& model, const Camera& camera) const;

    const GamePictures& m_pictures;
    const NumberPainter& m_numbers;
};

}  // namespace game
