#pragma once

#include <cstdint>

namespace lcdui {
class Graphics;
}

namespace game {

class FlightModel;
class Scrapbook;
class StartupSequence;

// Everything the game class paints goes through here: the flight frames, the
// scrapbook, the start-up screens, the menu background and single pictures.
// Implementations read the state they are given and change nothing in it.
class GameDrawing {
  public:
    virtual ~GameDrawing() = default;
    // The flight's pictures; called once before the first level.
    virtual void loadGameImages() = 0;
    // The sky and back layer follow the mission; called at each level start.
    virtual void setSky(const FlightModel& flight) = 0;
    virtual void drawLoading(lcdui::Graphics& g, int32_t loaded, int32_t expected) = 0;
    // A frame of SHOOT_ANGLE, FLIGHT, SNAPSHOT, LANDING or SMART_HELPER.
    virtual void drawFlight(lcdui::Graphics& g, const FlightModel& flight) = 0;
    // The scene behind a text box before the shot or after the landing.
    virtual void drawScene(lcdui::Graphics& g, const FlightModel& flight, bool withCannon) = 0;
    virtual void drawScrapbook(lcdui::Graphics& g, const Scrapbook& book) = 0;
    virtual void drawStartup(lcdui::Graphics& g, const StartupSequence& sequence) = 0;
    virtual void drawMenuBackground(lcdui::Graphics& g, int32_t menuBackgroundTime) = 0;
    // One picture of the pack at the anchor; nothing when it is missing.
    virtual void drawPicture(lcdui::Graphics& g, int32_t resourceId, int32_t x, int32_t y,
                             int32_t anchor) = 0;
    virtual int32_t pictureWidth(int32_t resourceId) = 0;
    virtual int32_t pictureHeight(int32_t resourceId) = 0;
};

}  // namespace game
