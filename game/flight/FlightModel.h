#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/flight/CollisionTable.h"
#include "game/flight/FlightClock.h"
#include "game/flight/FlightEffects.h"
#include "game/flight/FlightHost.h"
#include "game/flight/FlightInput.h"
#include "game/flight/FlightKeys.h"
#include "game/flight/FlightReplay.h"
#include "game/flight/FlightScore.h"
#include "game/flight/FlightSettings.h"
#include "game/flight/FlightSound.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/GameObject.h"
#include "game/flight/LevelBuilder.h"
#include "game/flight/PictureSizes.h"
#include "game/flight/RandomGenerator.h"
#include "game/flight/ReplayRecording.h"
#include "game/flight/SmartHelp.h"
#include "game/flight/SnapshotTimer.h"

namespace game {

// The logic of a flight, from the level start to the hand-off to the result:
// the game states, the text boxes, the cannon and the fixed-point flight
// physics. It owns the world it flies (a base, so the game and the drawing
// read it on the model) and the parts it hands work to: the keys, the smart
// help, the level builder, the collision table, the replay and the snapshot
// timer. The collision table and the replay get the world and the model's
// effects, nothing else; the keys tell the model what a press asks of it.
// Everything runs on the game thread, keys included: they are queued and
// take effect at the next update. The drawing reads the state through a
// const reference and changes nothing.
class FlightModel final : public FlightWorld, private FlightEffects {
  public:
    // Game states.
    static constexpr int32_t GAME_STATE_NONE = -1, GAME_STATE_LOADING = 0,
                             GAME_STATE_SHOOT_ANGLE = 1, GAME_STATE_FLIGHT = 3,
                             GAME_STATE_SNAPSHOT = 4, GAME_STATE_LANDING = 5,
                             GAME_STATE_PORTFOLIO_LOADING = 6, GAME_STATE_PORTFOLIO = 7,
                             GAME_STATE_MENU = 8, GAME_STATE_INSTRUCTIONS = 9,
                             GAME_STATE_ANALYSIS = 10, GAME_STATE_SMART_HELPER = 11,
                             GAME_STATE_SEND_HIGHSCORE = 12, GAME_STATE_LEVEL_SELECT_LOADING = 13;
    // Logical keys.
    static constexpr int32_t KEY_NONE = FlightKeys::KEY_NONE, KEY_ACTION = FlightKeys::KEY_ACTION,
                             KEY_UP = FlightKeys::KEY_UP, KEY_DOWN = FlightKeys::KEY_DOWN,
                             STAR = FlightKeys::STAR, POUND = FlightKeys::POUND,
                             NUM_0 = FlightKeys::NUM_0, NUM_1 = FlightKeys::NUM_1,
                             NUM_2 = FlightKeys::NUM_2, NUM_9 = FlightKeys::NUM_9;
    static constexpr int32_t POINTER_KEY_CODE = FlightKeys::POINTER_KEY_CODE;
    static constexpr int32_t GAME_ACTION_UP = FlightKeys::GAME_ACTION_UP,
                             GAME_ACTION_DOWN = FlightKeys::GAME_ACTION_DOWN,
                             GAME_ACTION_FIRE = FlightKeys::GAME_ACTION_FIRE;
    // Snapshot states.
    static constexpr int32_t SNAPSHOT_STATE_STILL = SnapshotTimer::STATE_STILL,
                             SNAPSHOT_STATE_FLASH = SnapshotTimer::STATE_FLASH,
                             SNAPSHOT_STATE_PICTURE_LOADING = SnapshotTimer::STATE_PICTURE_LOADING,
                             SNAPSHOT_STATE_PICTURE_SHOW = SnapshotTimer::STATE_PICTURE_SHOW;
    static constexpr int32_t SNAPSHOT_STILL_TIME = SnapshotTimer::STILL_TIME,
                             SNAPSHOT_FLASH_TIME = SnapshotTimer::FLASH_TIME,
                             SNAPSHOT_PICTURE_TIME = SnapshotTimer::PICTURE_TIME;
    // Timing and physics.
    static constexpr int32_t MINIMUM_DELTA_UPDATE_TIME = 10, FRAMESKIP_FPS = 10,
                             FRAMESKIP_STEP = 1000 / FRAMESKIP_FPS;
    static constexpr int32_t MAX_CHEAT_NUMBER_TIME = FlightKeys::MAX_CHEAT_NUMBER_TIME,
                             SMARTHELP_DELAY = SmartHelp::DELAY,
                             SMARTHELP_TAP_COUNT = SmartHelp::TAP_COUNT,
                             SMARTHELP_TAP_TIME = SmartHelp::TAP_TIME;
    static constexpr int32_t LAST_LEVEL = 12, HIGHSCORE_LEVEL = LevelBuilder::HIGHSCORE_LEVEL;
    static constexpr int32_t GLIDE_MAX_POWER = 4000;
    static constexpr int32_t MIN_START_ANGLE = 1024, MAX_START_ANGLE = 64512,
                             START_ANGLE_INCREASING = 20, START_ANGLE_DECREASING = -20,
                             START_ANGLE_90_DEGREES = 65536;
    static constexpr int32_t SHOT_SPEED = 2400000, MUZZLE_DISTANCE = 147, CANNON_PIVOT_X = 67,
                             CANNON_PIVOT_Y = 25, CANNON_LENGTH = 134, CANNON_RADIUS = 22;
    static constexpr int32_t GRAVITY = -600, GROUND_FRICTION = -857, MIN_ALTITUDE = 10;
    static constexpr int32_t LIFT_SPEED_SQUARED = 0x960000;
    static constexpr int32_t PLAYER_X_POSITION = 134, REPLAY_VERTICAL_MARGIN = 105;
    static constexpr int32_t THUNDER_TIME = 1000, COMBO_TIME = FlightScore::COMBO_TIME,
                             MAX_COMBO = FlightScore::MAX_COMBO,
                             HOVERING_SCORE_TIME = FlightScore::HOVERING_SCORE_TIME;
    static constexpr int32_t PUFF_LATENCY = 100, PUFF_TIME = 1000, PUFF_Y_SPEED = 15,
                             PARTICLE_LIFETIME = 1000;
    static constexpr int32_t MAX_NAVI_AMOUNT = NaviTargets::MAX_AMOUNT,
                             NAVI_LIST_OBSTACLES = NaviTargets::LIST_OBSTACLES,
                             NAVI_LIST_LANDINGS = NaviTargets::LIST_LANDINGS;
    static constexpr std::array<int32_t, 10> CHEAT_CODE = FlightKeys::CHEAT_CODE;

    FlightModel(FlightHost& host, FlightSettings& settings, FlightSound& sound, FlightClock& clock,
                const PictureSizes& pictures, int32_t screenWidth = 800,
                int32_t screenHeight = 600);

    // Records a key; nothing else happens until the next update.
    void keyWasPressed(int32_t keyCode, int32_t gameAction);
    void keyWasReleased(int32_t keyCode, int32_t gameAction);

    void logicUpdate(int32_t deltaTime, int32_t timeInMode);
    void startGame(bool replay);
    int32_t getLogicalKey(int32_t keyCode, int32_t gameAction) const;
    void loadLevel(int32_t block, int32_t mission);
    // Ends the flight as the pause's Menu command does: the flap stops and a
    // running shake ends.
    void stopFlapping();

    static int32_t sin(int32_t angle);
    static int32_t cos(int32_t angle);
    int32_t random(int32_t n) { return m_random.random(n); }
    void setSeed(int32_t seed) { m_random.setSeed(seed); }
    static int32_t blockOfMission(int32_t mission);
    int32_t angleIndex() const { return m_startAngle * 4096 >> 18; }
    int32_t screenWidth() const { return m_screenWidth; }
    int32_t screenHeight() const { return m_screenHeight; }
    int32_t mission() const;

    // The game state and the one requested for the next pass. Only the model
    // changes them; the game class does so through the operations below.
    int32_t gameState() const { return m_gameState; }
    int32_t nextGameState() const { return m_nextGameState; }
    // Current and requested state at once.
    void setState(int32_t state) { m_gameState = m_nextGameState = state; }
    // The current state only; a pending request still takes over at the next pass.
    void enterState(int32_t state) { m_gameState = state; }
    // A request of the game's own screens, made current by the next pass.
    void queueState(int32_t state) { m_nextGameState = state; }
    // A pending request becomes current, as at the top of every pass.
    void takeRequestedState();

    // The help's taps and box time, and the keys with their counts, the flap
    // held and the developer mode.
    SmartHelp m_smartHelp;
    FlightKeys m_keys{m_smartHelp};
    int32_t m_minimumDeltaTimer = 0;
    int32_t m_skipTime = 0;
    bool m_levelLoaded = false;
    int32_t m_lastPlayedLevel = 0;
    // High-score level turn (0-based), set by the game class.
    int32_t m_currentPlayer = 0;
    // Snapshot marks for the career and for the high-score table.
    std::array<bool, SNAPSHOT_COUNT> m_portfolioStuntsCollected{};
    // Both arrays have one slot per SNAPSHOT_TYPE value, 0 to 5. A new snapshot type needs
    // SNAPSHOT_COUNT raised with it, or its index falls outside them.
    std::array<bool, SNAPSHOT_COUNT> m_highscoreStuntsCollected{};

    // The cannon and the flapping.
    int32_t m_startAngle = MIN_START_ANGLE;
    int32_t m_startAngleDirection = START_ANGLE_INCREASING;
    int32_t m_glidePower = GLIDE_MAX_POWER;
    // The camera.
    int32_t m_screenX = 0, m_screenY = 0;
    int32_t m_screenXchange = 0;

    // The level's sky and the targets of the navigation help.
    std::array<std::array<int32_t, 3>, 3> m_backgroundColor{};
    std::array<int32_t, MAX_NAVI_AMOUNT> m_naviObstacleIndex{};
    std::array<int32_t, MAX_NAVI_AMOUNT> m_naviObstacleType{};
    int32_t m_currentNavi = 0;
    int32_t m_naviCount = 0;
    bool m_naviHelpRaised = false;

    // Snapshot.
    SnapshotTimer m_snapShot;

  private:
    // FlightEffects, for the collision table and the replay.
    bool inFlight() const override { return m_gameState == GAME_STATE_FLIGHT; }
    bool landingRequested() const override { return m_nextGameState == GAME_STATE_LANDING; }
    void land(int32_t score, int32_t playerState, bool stop) override;
    void requestLanding() override { requestState(GAME_STATE_LANDING); }
    void landingEffects() override;
    void snapShot(int32_t kind, int32_t points) override;
    void completeMission(int32_t mission) override;
    void smartHelp(int32_t textId) override;
    void playSoundFx(int32_t resourceId) override;
    void recordEvent(int32_t type, std::initializer_list<int32_t> payload) override {
        m_flightReplay.recordEvent(type, payload);
    }
    void storePlayerFuturePoints() override { m_flightReplay.storePlayerFuturePoints(); }

    void applyKey(const FlightInput::KeyEvent& key);
    void requestState(int32_t state);
    void handleAction();
    void textBoxStep();
    void closeTextBox();
    void openTextBox(std::vector<int32_t> textIds, int32_t playerNumber, int32_t height);
    bool soundOn() const;
    void playLevelSound();
    void resetFlight();

    void logicUpdateFrameSkip();
    void logicUpdateDeltaTime(int32_t deltaTime);
    void updateCannon(int32_t dt);
    void placeAtMuzzle();
    void shootPlayer();
    void groundContact();
    void updateCamera();
    void updateTimers(int32_t dt);
    void updatePuffs(int32_t dt);
    void updateNavigation();
    void landingSequences(int32_t dt);
    void flightFinished();
    void snapshotStep(int32_t dt);

    void updateWindow(std::vector<GameObject>& list, int32_t& first, int32_t& firstInvisible,
                      int32_t screensAhead, bool obstacles, int32_t dt);
    void checkLightning();

    int32_t m_gameState = GAME_STATE_NONE;
    int32_t m_nextGameState = GAME_STATE_NONE;

    FlightHost& m_host;
    FlightSettings& m_settings;
    FlightSound& m_sound;
    FlightClock& m_clock;
    const PictureSizes& m_pictures;
    RandomGenerator m_random;
    CollisionTable m_collisions{*this, *this, m_random, m_pictures};
    FlightReplay m_flightReplay{*this, *this};
    int32_t m_screenWidth;
    int32_t m_screenHeight;
};

}  // namespace game
