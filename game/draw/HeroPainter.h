#pragma once

#include <array>
#include <cstdint>

#include "game/draw/Camera.h"
#include "game/draw/GamePictures.h"
#include "game/flight/RandomGenerator.h"

namespace lcdui {
class Graphics;
}

namespace game {

class FlightModel;
class GameObject;

// The hero with his poses, flapping and face effects, the smoke puffs and
// stars around him, and the cannon he is shot from.
class HeroPainter {
  public:
    static constexpr int32_t POSE_COUNT = 7, STAR_SPREAD = 21, CANNON_COLOUR = 0x303030;
    static constexpr std::array<int32_t, POSE_COUNT> FACE_X = {6, 27, 27, 33, 33, 33, 6};
    static constexpr std::array<int32_t, POSE_COUNT> FACE_Y = {-39, -21, -9, -3, 9, 24, 33};

    HeroPainter(const GamePictures& pictures, RandomGenerator& random)
        : m_pictures(pictures), m_random(random) {}

    // Pose 0 (straight up) to 6 (straight down) from the climb ratio.
    static int32_t poseOf(int32_t velocityX, int32_t velocityY);
    // The picture the hero is drawn with.
    static int32_t pictureOf(const GameObject& hero);

    void drawPlayer(lcdui::Graphics& g, const FlightModel& model, const Camera& camera);
    void drawStart(lcdui::Graphics& g, const FlightModel& model, const Camera& camera) const;

  private:
    void drawFace(lcdui::Graphics& g, const FlightModel& model, int32_t x, int32_t y, int32_t pose,
                  int32_t picture) const;
    void drawPuffs(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                   int32_t headX, int32_t headY);

    const GamePictures& m_pictures;
    RandomGenerator& m_random;
};

}  // namespace game
