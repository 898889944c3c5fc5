#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/flight/FlightScore.h"
#include "game/flight/GameObject.h"
#include "game/flight/ReplayRecording.h"

namespace game {

// What is in a level while it is flown: the hero and what clings to him, the
// level's objects and the windows of those alive, the weather, the landing's
// puffs and stars, the flight's clock and score, and the recording. The
// flight model owns it and hands it by reference to the helpers that change
// it (the collision table, the replay); the drawing reads it through the
// model.
struct FlightWorld {
    // Player states.
    static constexpr int32_t PLAYER_STATE_NONE = 0, PLAYER_STATE_GLIDING = 1,
                             PLAYER_STATE_FALLING = 2, PLAYER_STATE_WAIT_FOR_LAUNCH = 3,
                             PLAYER_STATE_CRASHED = 4, PLAYER_STATE_SIT_CRASHED = 5,
                             PLAYER_STATE_LEG_CRASHED = 6, PLAYER_STATE_ASS_CRASHED = 7;
    // The stunts a photo is taken of.
    static constexpr int32_t SNAPSHOT_TYPE_LAUNDRY = 0, SNAPSHOT_TYPE_VULTURE = 1,
                             SNAPSHOT_TYPE_OILWELL = 2, SNAPSHOT_TYPE_PLANE = 3,
                             SNAPSHOT_TYPE_TORNADO = 4, SNAPSHOT_TYPE_BALLOON = 5,
                             SNAPSHOT_COUNT = 6;
    // How long what a hit leaves on the hero lasts, and the landing.
    static constexpr int32_t PLAYER_VULTURE_TIME = 1500, TORNADO_DIZZY_TIME = 3000,
                             PLAYER_FACE_TIME = 2000, OIL_TIME = 2500, SKY_FLASH_TIME = 1600,
                             LANDING_TIME = 4000, LANDING_SHAKE_TIME = 400;
    static constexpr int32_t PUFF_COUNT = 10, PARTICLE_COUNT = 5, STAR_COUNT = 3;
    static constexpr int32_t PLAYER_SIZE = 45;
    // Base points.
    static constexpr int32_t SCORE_BALLOON = 1000, SCORE_BARREL = 100, SCORE_BIRD = 100,
                             SCORE_CACTUS = 700, SCORE_CAR = 500, SCORE_COW = 900,
                             SCORE_COWBOY = 800, SCORE_DERRICK = 600, SCORE_LAUNDRY = 500,
                             SCORE_OILWELL = 700, SCORE_PLANE = 800, SCORE_THUNDER = 400,
                             SCORE_TORNADO = 900, SCORE_VULTURE = 600, SCORE_WINDMILL = 500;
    static constexpr int32_t OILWELL_TOP_LANDING = 350, WINDMILL_TOP_LANDING = 250;
    // The hero slides on along the derrick after landing on it.
    static constexpr int32_t DERRICK_PUSH = 1500000;

    FlightWorld();

    // Whether two boxes (top-left corner and size) overlap.
    static bool rectangleCollision(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2,
                                   int32_t y2, int32_t w2, int32_t h2);
    // A hit the hero feels: stars over his head and a trail of puffs.
    void playerHurts();
    // A stunt chains onto the combo running, once combos are open.
    void updateCombos();

    // The hero and what clings to him.
    GameObject m_player{GameObject::TYPE_PLAYER};
    GameObject m_playerVulture{GameObject::TYPE_VULTURE};
    int32_t m_playerDizzyTime = 0, m_playerVultureTime = 0;
    int32_t m_playerDressTime = 0, m_playerOilTime = 0;

    // The level's objects and the windows of those alive.
    std::vector<GameObject> m_obstacles;
    std::vector<GameObject> m_landings;
    int32_t m_firstVisibleObstacle = 0, m_firstInvisibleObstacle = 0;
    int32_t m_firstVisibleLanding = 0, m_firstInvisibleLanding = 0;

    // The weather.
    int32_t m_thunderX = 0, m_thunderY = 0, m_thunderTime = 0;
    bool m_thunderActive = false, m_thunderHit = false;
    int32_t m_skyFlash = 0;

    // The landing and what it throws up.
    int32_t m_landingTime = 0;
    int32_t m_shakeTime = 0;
    std::array<GameObject, PARTICLE_COUNT> m_particles;
    std::array<int32_t, PUFF_COUNT> m_puffX{}, m_puffY{}, m_puffTime{};
    int32_t m_puffCreateCounter = 0, m_puffCreateTime = 0;
    int32_t m_starCount = 0;

    // The clock: milliseconds since the shot, and the length of this pass.
    int32_t m_flightTime = 0;
    int32_t m_currentDeltaTime = 0;
    // The score, and the mission accomplished.
    FlightScore m_score;
    bool m_missionCompleted = false;
    // Career input: the highest level open, set by the game class. The helps
    // and the combos follow it.
    int32_t m_lastOpenLevel = 0;

    // The recording, and whether this flight plays one back.
    bool m_replay = false;
    ReplayRecording m_recording;
    int32_t m_replayTime = 0;
};

}  // namespace game
