#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/draw/Background.h"
#include "game/draw/Camera.h"
#include "game/draw/GamePictures.h"
#include "game/draw/HeroPainter.h"
#include "game/draw/Hud.h"
#include "game/draw/NumberPainter.h"
#include "game/draw/ObjectPainter.h"
#include "game/draw/ReplayFrame.h"
#include "game/draw/Scrapbook.h"
#include "game/draw/SnapshotPhoto.h"
#include "game/flight/RandomGenerator.h"

namespace lcdui {
class Graphics;
}

namespace toolkit {
class ImageFont;
}

namespace game {

class FlightModel;
class MenuBackground;

// A frame of the game mode drawn from the flight's state, which it never
// changes: the landscape, objects by layer, the hero, the cannon, the HUD,
// the photo, the replay frame, and the loading, instructions, result, menu
// and scrapbook screens of the game mode. Its jitter comes from its own generator.
class FlightFrame {
  public:
    FlightFrame(std::shared_ptr<toolkit::ImageFont> smallFont, const MenuBackground& menuBackground,
                int32_t screenWidth = 800, int32_t screenHeight = 600);

    // Decodes every picture of a flight once (the sky's back layer comes
    // with setExtendedSky).
    // The game's pictures in eight groups, reporting each group loaded.
    static constexpr int32_t IMAGE_GROUPS = 8;
    void loadImages(const std::function<void()>& groupLoaded = {});
    // At every level start: keeps only the back layer of the level's sky.
    void setExtendedSky(const FlightModel& model);
    void freePelmarImages();
    void loadPelmarImages();

    // The loading bar's progress while a level or the scrapbook loads.
    void setLoadingProgress(int32_t loaded, int32_t expected) {
        m_loaded = loaded;
        m_expected = expected;
    }
    // The rating picture of the result screen (-1: none).
    void setRatingPicture(int32_t resourceId) { m_ratingPicture = resourceId; }
    // The picture of an ending screen of the menus (-1: none), decoded here
    // once; it is dropped when another is set.
    void setEndingPicture(int32_t resourceId);
    int32_t endingPicture() const { return m_endingPicture; }
    Scrapbook& scrapbook() { return m_scrapbook; }

    void doDraw(lcdui::Graphics& g, const FlightModel& model);
    // The flight itself, without photo, help box or replay frame.
    void drawScene(lcdui::Graphics& g, const FlightModel& model, const Camera& camera);
    void drawBackground(lcdui::Graphics& g, const FlightModel& model, const Camera& camera) const;
    Camera cameraOf(const FlightModel& model) const;

    const GamePictures& pictures() const { return m_pictures; }
    const SkySet& skyOf(const FlightModel& model) const;

  private:
    void drawLoading(lcdui::Graphics& g, const FlightModel& model) const;
    void drawMenu(lcdui::Graphics& g, const FlightModel& model) const;

    GamePictures m_pictures;
    RandomGenerator m_random;
    const MenuBackground& m_menuBackground;
    Background m_background{m_pictures};
    NumberPainter m_numbers{m_pictures};
    Hud m_hud{m_pictures, m_numbers};
    HeroPainter m_hero{m_pictures, m_random};
    ObjectPainter m_objects{m_pictures, m_random};
    SnapshotPhoto m_photo{m_pictures, m_hud};
    ReplayFrame m_replayFrame;
    Scrapbook m_scrapbook;
    int32_t m_loaded = 0, m_expected = 0;
    int32_t m_ratingPicture = -1;
    int32_t m_endingPicture = -1;
};

}  // namespace game
