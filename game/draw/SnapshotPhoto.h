#pragma once

#include <cstdint>

#include "game/draw/GamePictures.h"
#include "game/draw/Hud.h"

namespace lcdui {
class Graphics;
}

namespace game {

class FlightModel;

// The framed photo of a stunt shown over the frozen flight, with its points.
class SnapshotPhoto {
  public:
    static constexpr int32_t PHOTO_WIDTH = 153, PHOTO_HEIGHT = 168, BORDER_COLOUR = 0x6D6666,
                             PHOTO_COUNT = 6;

    SnapshotPhoto(const GamePictures& pictures, const Hud& hud)
        : m_pictures(pictures), m_hud(hud) {}

    void draw(lcdui::Graphics& g, const FlightModel& model) const;
    // One photo of the strip with its top-left corner at (x, y).
    void drawPhoto(lcdui::Graphics& g, int32_t kind, int32_t x, int32_t y) const;

  private:
    const GamePictures& m_pictures;
    const Hud& m_hud;
};

}  // namespace game
