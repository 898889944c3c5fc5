#pragma once

#include <cstdint>

namespace game {

// Every placed or moving thing of a level: the hero, obstacles, landing
// objects, the carried vulture and star particles. Positions are 1/512 of a
// world unit, velocities 1/512 unit per 1/32768 ms, accelerations velocity
// per ms; world y grows upwards. Fields are public so the drawing can read
// them as they stand.
class GameObject {
  public:
    static constexpr int32_t TYPE_NONE = 0, TYPE_PLAYER = 1, TYPE_CLOUD = 2, TYPE_BIRD = 3,
                             TYPE_PLANE = 11, TYPE_THUNDERCLOUD = 12, TYPE_VULTURE = 13,
                             TYPE_BALLOON = 14, TYPE_TORNADO = 15, TYPE_OILWELL = 16,
                             TYPE_LAUNDRY = 17, TYPE_WINDMILL = 18, TYPE_HOUSE = 19,
                             TYPE_TRAILER = 20, TYPE_BUILDING = 21, TYPE_BACK_BUILDING = 22,
                             TYPE_DERRICK = 23, TYPE_COWBOY = 24, TYPE_CACTUS = 25, TYPE_COW = 26,
                             TYPE_BARREL = 27, TYPE_CAR = 28, TYPE_PARTICLE_STAR = 31;

    static constexpr int32_t COORDINATE_SHIFT = 9;
    static constexpr int32_t MAX_VELOCITY_X = 2300000;
    static constexpr int32_t MAX_VELOCITY_Y = 2500000;

    GameObject() = default;
    explicit GameObject(int32_t type) : m_type(type) {}

    int32_t getX() const { return m_x >> COORDINATE_SHIFT; }
    int32_t getY() const { return m_y >> COORDINATE_SHIFT; }
    // 57 world units make 256 pixels.
    int32_t getScreenX() const { return toScreen(m_x); }
    int32_t getScreenY() const { return toScreen(m_y); }
    void setPosition(int32_t x, int32_t y);
    void setScreenPosition(int32_t x, int32_t y);
    // Integrates dt ms; cameraDx is the scaled camera change that moves the
    // parallax buildings.
    void update(int32_t dt, int32_t cameraDx);

    int32_t m_type = TYPE_NONE;
    int32_t m_state = 0;
    int32_t m_animationCounter = 0;
    int32_t m_x = 0, m_y = 0;
    int32_t m_velocityX = 0, m_velocityY = 0;
    int32_t m_accelerationX = 0, m_accelerationY = 0;
    int32_t m_width = 0, m_height = 0;
    int32_t m_behindPlayer = 0;
    bool m_active = true;

  private:
    // The product is taken in 64 bits so far positions do not wrap.
    static int32_t toScreen(int32_t v) {
        return static_cast<int32_t>((static_cast<int64_t>(v) << 8) / 57 >> COORDINATE_SHIFT);
    }
};

}  // namespace game
