/*
 * Moves one level object in time steps: velocity first, then position from the new velocity, then
 * the adjustments for two object types. Positions stay shifted left by 9 bits between calls.
 */
#include "game/flight/GameObject.h"

#include <cstdlib>

namespace game {

namespace {

// The 64-bit product keeps a long step from overflowing; at velocity 2300000 and 16 ms the
// position grows by 1123, about 2.2 world units.
int32_t advance(int32_t position, int32_t velocity, int32_t dt) {
    return position + static_cast<int32_t>(static_cast<int64_t>(velocity) * dt >> 15);
}

}  // namespace

void GameObject::setPosition(int32_t x, int32_t y) {
    m_x = x << COORDINATE_SHIFT;
    m_y = y << COORDINATE_SHIFT;
}

void GameObject::setScreenPosition(int32_t x, int32_t y) {
    // 29184 is 57 << 9, so 256 pixels become 57 world units.
    m_x = x * 29184 >> 8;
    m_y = y * 29184 >> 8;
}

void GameObject::update(int32_t dt, int32_t cameraDx) {
    m_velocityX += m_accelerationX * dt;
    m_velocityY += m_accelerationY * dt;
    if (m_velocityX > MAX_VELOCITY_X) {
        m_velocityX = MAX_VELOCITY_X;
        m_accelerationX = 0;
    }
    if (m_velocityY > MAX_VELOCITY_Y) {
        m_velocityY = MAX_VELOCITY_Y;
        m_accelerationY = 0;
    } else if (m_velocityY < -MAX_VELOCITY_Y) {
        m_velocityY = -MAX_VELOCITY_Y;
        m_accelerationY = 0;
    }
    m_x = advance(m_x, m_velocityX, dt);
    m_y = advance(m_y, m_velocityY, dt);
    m_animationCounter += dt;
    if (m_type == TYPE_BACK_BUILDING) {
        m_x += cameraDx * 57 >> 8;
    } else if (m_type == TYPE_BARREL && m_y < 0) {
        m_y = 0;
        m_velocityY = std::abs(m_velocityY) / 2;
    }
}

}  // namespace game
