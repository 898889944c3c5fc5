/*
 * Sets up the hero's box and the idle particles, and holds the overlap test and the reactions
 * shared by hits and stunts.
 */
#include "game/flight/FlightWorld.h"

namespace game {

FlightWorld::FlightWorld() {
    m_player.m_width = PLAYER_SIZE;
    m_player.m_height = PLAYER_SIZE;
    for (GameObject& p : m_particles) {
        p = GameObject(GameObject::TYPE_PARTICLE_STAR);
        p.m_active = false;
    }
    m_playerVulture.m_active = false;
}

bool FlightWorld::rectangleCollision(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2,
                                     int32_t y2, int32_t w2, int32_t h2) {
    // The comparisons are strict, so boxes that only touch do not overlap: one at 0 of width 10
    // misses one starting at 10.
    return x2 - w1 < x1 && x1 < x2 + w2 && y2 - h1 < y1 && y1 < y2 + h2;
}

void FlightWorld::playerHurts() {
    m_starCount = STAR_COUNT;
    m_puffCreateCounter = 5;
    m_puffCreateTime = 0;
}

void FlightWorld::updateCombos() {
    const bool unlocked = m_lastOpenLevel > 3 || (m_lastOpenLevel == 3 && m_missionCompleted);
    m_score.chainCombo(unlocked, m_currentDeltaTime);
}

}  // namespace game
