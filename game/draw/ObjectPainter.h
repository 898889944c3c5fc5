/*
 * Declares the painter of everything placed along the flight, apart from the hero. Callers ask for
 * obstacles and landings separately, one layer at a time, which lets them draw other things in
 * between. The flight model is only read, and nothing is stored between calls except in the shared
 * random generator.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "game/draw/Camera.h"
#include "game/draw/GamePictures.h"
#include "game/flight/RandomGenerator.h"

namespace lcdui {
class Graphics;
}

namespace game {

class FlightModel;
class GameObject;

// Obstacles and landing objects of the live windows, by layer, each drawn by
// its kind with its frames; the lightning bolt and the carried vulture.
class ObjectPainter {
  public:
    // Keeps references to both arguments, so they must outlive the painter.
    ObjectPainter(const GamePictures& pictures, RandomGenerator& random)
        : m_pictures(pictures), m_random(random) {}

    // The layer is matched against each object's m_behindPlayer; 0 draws all layers at once. The
    // bolt needs a call with layer 4.
    void drawObstacles(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                       int32_t layer);
    void drawLandings(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                      int32_t layer);

  private:
    // The two indexes bound a half-open window of the list, and values outside it are clamped.
    void drawList(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                  const std::vector<GameObject>& list, int32_t first, int32_t firstInvisible,
                  int32_t layer);
    void drawObject(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                    const GameObject& o, int32_t x, int32_t y);
    void drawLightning(lcdui::Graphics& g, const FlightModel& model, const Camera& camera);
    void drawCarriedVulture(lcdui::Graphics& g, const FlightModel& model, const Camera& camera);
    void drawPlane(lcdui::Graphics& g, const GameObject& o, int32_t x, int32_t y);
    void drawBalloon(lcdui::Graphics& g, const FlightModel& model, const GameObject& o, int32_t x,
                     int32_t y);
    void drawTornado(lcdui::Graphics& g, const GameObject& o, int32_t x, int32_t y);
    void drawOilWell(lcdui::Graphics& g, const FlightModel& model, const GameObject& o, int32_t x,
                     int32_t y);
    // Here half is the distance from the middle to a foot, and y is the ground line.
    void drawOilWellTower(lcdui::Graphics& g, int32_t x, int32_t y, int32_t half) const;
    // The splashes start at y; the counter sets their place in the cycle, so callers choose whose
    // clock they follow.
    void drawOil(lcdui::Graphics& g, int32_t x, int32_t y, int32_t counter) const;
    void drawLaundry(lcdui::Graphics& g, const GameObject& o, int32_t x, int32_t y) const;
    void drawWindmill(lcdui::Graphics& g, const FlightModel& model, const GameObject& o, int32_t x,
                      int32_t y) const;
    void drawDerrick(lcdui::Graphics& g, const FlightModel& model, const GameObject& o, int32_t x,
                     int32_t y) const;
    void drawCowboy(lcdui::Graphics& g, const FlightModel& model, const GameObject& o, int32_t x,
                    int32_t y);
    void drawCactus(lcdui::Graphics& g, const FlightModel& model, const GameObject& o, int32_t x,
                    int32_t y) const;
    void drawCar(lcdui::Graphics& g, const GameObject& o, int32_t x, int32_t y);

    const GamePictures& m_pictures;
    // Advanced by the jitter in several draw methods, so drawing changes what its other users get
    // next.
    RandomGenerator& m_random;
};

}  // namespace game
