#pragma once

#include <map>
#include <memory>

#include "game/GameDrawing.h"

namespace lcdui {
class Image;
}

namespace game {

// A drawing with flat colours and the pack's pictures only, in place of the
// game's own art where that is not wanted (headless tools, soak runs).
class PlainDrawing final : public GameDrawing {
  public:
    void loadGameImages() override {}
    void setSky(const FlightModel&) override {}
    void drawLoading(lcdui::Graphics& g, int32_t loaded, int32_t expected) override;
    void drawFlight(lcdui::Graphics& g, const FlightModel& flight) override;
    void drawScene(lcdui::Graphics& g, const FlightModel& flight, bool withCannon) override;
    void drawScrapbook(lcdui::Graphics& g, const Scrapbook& book) override;
    void drawStartup(lcdui::Graphics& g, const StartupSequence& sequence) override;
    void drawMenuBackground(lcdui::Graphics& g, int32_t menuBackgroundTime) override;
    void drawPicture(lcdui::Graphics& g, int32_t resourceId, int32_t x, int32_t y,
                     int32_t anchor) override;
    int32_t pictureWidth(int32_t resourceId) override;
    int32_t pictureHeight(int32_t resourceId) override;

  private:
    std::shared_ptr<lcdui::Image> picture(int32_t resourceId);
    void fill(lcdui::Graphics& g, int32_t rgb);

    std::map<int32_t, std::shared_ptr<lcdui::Image>> m_pictures;
};

}  // namespace game
