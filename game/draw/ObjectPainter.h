/*
 * Declares the painter that turns the model's obstacle and landing lists into pictures for one
 * layer at a time. A caller runs the two public methods for each layer, in the order in which the
 * layers should cover each other; both end in the same private list loop and per-kind drawing. The
 * painter holds no animation state of its own: the timing comes from the model and its objects,
 * the jitter from a generator it shares with its owner.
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

// Declarations are enough here, as both types appear only by reference; the source file needs
// their full definitions.
class FlightModel;
class GameObject;

// Obstacles and landing objects of the live windows, by layer, each drawn by
// its kind with its frames; the lightning bolt and the carried vulture.
class ObjectPainter {
  public:
    // Picture ids passed to GamePictures. Several are shared: the puffs serve the plane, the oil
    // well, the cowboy and the car, and the birds also appear in the cactus scene.
    static constexpr int32_t RID_GFX_CLOUD = 11, RID_GFX_CLOUD_DARK = 12,
                             RID_GFX_BACK_BUILDING = 19, RID_GFX_BUILDING = 20,
                             RID_GFX_TRAILER = 21, RID_GFX_HOUSE = 22, RID_GFX_BUSHES = 23,
                             RID_GFX_VULTURE1 = 63, RID_GFX_VULTURE2 = 64, RID_GFX_VULTURE3 = 65,
                             RID_GFX_BIRD1 = 66, RID_GFX_BIRD2 = 67, RID_GFX_BIRD3 = 68,
                             RID_GFX_TROUSERS = 69, RID_GFX_COW1 = 70, RID_GFX_COW2 = 71,
                             RID_GFX_CACTUS = 72, RID_GFX_DERRICK1 = 73, RID_GFX_DERRICK2 = 74,
                             RID_GFX_BARREL = 75, RID_GFX_CAR = 76, RID_GFX_CAR_WRECK = 77,
                             RID_GFX_TORNADO1 = 78, RID_GFX_TORNADO2 = 79, RID_GFX_PLANE = 80,
                             RID_GFX_MAN1 = 81, RID_GFX_MAN2 = 82, RID_GFX_BASKET = 83,
                             RID_GFX_BALLOON = 84, RID_GFX_PIPE = 85, RID_GFX_PIPE_BROKEN = 86,
                             RID_GFX_PIPE_GROUND = 87, RID_GFX_PUFF1 = 96, RID_GFX_PUFF2 = 97,
                             RID_GFX_OIL_DROP = 99, RID_GFX_OIL_SPLASH = 100,
                             RID_GFX_DROPPING = 101;

    // Keeps references to both arguments, so they must outlive the painter.
    ObjectPainter(const GamePictures& pictures, RandomGenerator& random)
        : m_pictures(pictures), m_random(random) {}

    void drawObstacles(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                       int32_t layer);
    void drawLandings(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                      int32_t layer);

  private:
    // The range runs from first up to but not including firstInvisible; layer 0 switches the
    // filter off.
    void drawList(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                  const std::vector<GameObject>& list, int32_t first, int32_t firstInvisible,
                  int32_t layer);
    // Here and in the methods for single kinds, x, y are screen coordinates already passed through
    // the camera.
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
    // Shared by the oil well and the derrick; x, y is the mouth of the fountain, and the caller
    // chooses whose counter drives it. The const methods take no random numbers, so they repeat
    // exactly for the same model.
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
    // Each number taken here moves the owner's sequence on, so the count of jitter calls affects
    // whoever uses the generator next.
    RandomGenerator& m_random;
};

}  // namespace game
