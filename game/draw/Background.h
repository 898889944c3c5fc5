#pragma once

#include <cstdint>

#include "game/draw/Camera.h"
#include "game/draw/GamePictures.h"
#include "game/draw/SkySet.h"

namespace lcdui {
class Graphics;
}

namespace game {

// The landscape behind everything: the sky bands and the three layers, the
// middle one scrolling at a seventh of the camera, the front one with it.
class Background {
  public:
    static constexpr int32_t BAND_HEIGHT = 4, BLEND_BANDS = 100, MIDDLE_LAYER_DIVISOR = 7;

    explicit Background(const GamePictures& pictures) : m_pictures(pictures) {}

    void draw(lcdui::Graphics& g, const Camera& camera, const SkySet& sky) const;
    // The bands from topOfBack upwards: colour1 into colour2, colour2 into
    // black, then black to the top of the screen.
    void drawExtendedSky(lcdui::Graphics& g, const Camera& camera, const SkySet& sky,
                         int32_t topOfBack) const;
    // Colour 0xRRGGBB of band k counted upwards from the back layer.
    static int32_t bandColour(const SkySet& sky, int32_t band);

  private:
    // The picture repeated across the screen from startX at top y.
    void tile(lcdui::Graphics& g, int32_t id, int32_t startX, int32_t y, int32_t screenWidth) const;

    const GamePictures& m_pictures;
};

}  // namespace game
