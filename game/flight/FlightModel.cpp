/*
 * Runs a flight as a state machine, from loading and aiming through flight, photos and help boxes
 * to the landing and its analysis. Each logicUpdate applies the queued keys, takes over the
 * requested state, banks time until a pass is long enough and then runs that state's step.
 * requestState only notes the state to come, so the rest of a pass still sees the old one. In the
 * moving states, fixed steps set the hero's accelerations, then one step of the pass's length
 * moves him, checks the ground, places the camera and updates the objects near it.
 */
#include "game/flight/FlightModel.h"

#include <algorithm>
#include <cstdlib>

#include "base/Errors.h"
#include "game/flight/FlightIds.h"
#include "game/flight/SineTable.h"

namespace game {

namespace {

struct Turn {
    int32_t c;
    int32_t s;
};

// The velocity turn of one fixed step, by steps of lift (cos, sin in 1/4096).
Turn turnFor(int32_t k) {
    // One step is about ten degrees: 4035/4096 is close to cos 10 and 715/4096 to sin 10. Positive
    // steps turn a forward velocity upwards, since y grows with height; an unlisted k leaves it
    // unturned.
    switch (k) {
        case 1:
            return {4035, 715};
        case 2:
            return {3850, 1405};
        case 3:
            return {3550, 2050};
        case -1:
            return {4035, -715};
        case -2:
            return {3850, -1405};
        default:
            return {4096, 0};
    }
}

int32_t leftEdge(const GameObject& o) {
    return o.getScreenX() - o.m_width / 2;
}
int32_t rightEdge(const GameObject& o) {
    return o.getScreenX() + o.m_width / 2;
}

// PLAYER_STATE_ASS_CRASHED does not count, so groundContact leaves that hero's vertical speed
// alone and the kick in landingSequences can take effect.
bool isCrashedState(int32_t s) {
    return s == FlightModel::PLAYER_STATE_CRASHED || s == FlightModel::PLAYER_STATE_SIT_CRASHED ||
           s == FlightModel::PLAYER_STATE_LEG_CRASHED;
}

bool isFlyingState(int32_t s) {
    return s == FlightModel::PLAYER_STATE_GLIDING || s == FlightModel::PLAYER_STATE_FALLING;
}

}  // namespace

FlightModel::FlightModel(FlightHost& host, FlightSettings& settings, FlightSound& sound,
                         FlightClock& clock, const PictureSizes& pictures, int32_t screenWidth,
                         int32_t screenHeight)
    : m_host(host),
      m_settings(settings),
      m_sound(sound),
      m_clock(clock),
      m_pictures(pictures),
      m_screenWidth(screenWidth),
      m_screenHeight(screenHeight) {
    SineTable::table();
}

int32_t FlightModel::sin(int32_t angle) {
    return SineTable::sin(angle);
}
int32_t FlightModel::cos(int32_t angle) {
    return SineTable::cos(angle);
}

int32_t FlightModel::blockOfMission(int32_t mission) {
    // Four missions share a block: 0 to 3 give 1, 4 to 7 give 2, 8 to 11 give 3. Mission 12 gives
    // 12 / 4 + 1 - 4 = 0.
    return mission / 4 + 1 - 4 * (mission / 12);
}

int32_t FlightModel::mission() const {
    // Clamped because startGame uses the result as an index into the mission text tables.
    return std::clamp(m_settings.selectedMission(), 0, HIGHSCORE_LEVEL);
}

bool FlightModel::soundOn() const {
    return m_settings.soundOn();
}

void FlightModel::playSoundFx(int32_t resourceId) {
    if (soundOn()) m_sound.playSoundFx(resourceId, FlightSound::PLAY_ONCE);
}

void FlightModel::playLevelSound() {
    if (!soundOn()) return;
    const int32_t m = mission();
    const int32_t music = m == HIGHSCORE_LEVEL ? 112 : m < 4 ? 110 : m < 8 ? 111 : 109;
    m_sound.playMusic(music, FlightSound::LOOP_ENDLESSLY);
}

// ---- input ----

void FlightModel::keyWasPressed(int32_t keyCode, int32_t gameAction) {
    // The time is taken on arrival, since the event waits in the queue until the next update and
    // the help is given these times.
    m_keys.queue({true, keyCode, gameAction, m_clock.currentTimeMillis()});
}

void FlightModel::keyWasReleased(int32_t keyCode, int32_t gameAction) {
    m_keys.queue({false, keyCode, gameAction, m_clock.currentTimeMillis()});
}

// Ends the flap without a key release. In flight the hero himself drops out of gliding at the next
// pass, when logicUpdate finds m_glide clear.
void FlightModel::stopFlapping() {
    m_keys.m_glide = false;
    m_shakeTime = 0;
}

int32_t FlightModel::getLogicalKey(int32_t keyCode, int32_t gameAction) const {
    return FlightKeys::logicalKey(keyCode, gameAction, m_gameState == GAME_STATE_SHOOT_ANGLE);
}

void FlightModel::applyKey(const FlightInput::KeyEvent& key) {
    const bool aiming = m_gameState == GAME_STATE_SHOOT_ANGLE;
    // Releases are applied in every state, even with a change pending; if they were dropped like
    // presses, m_glide could stay set after the key is up.
    if (!key.pressed) {
        m_keys.release(key, aiming);
        return;
    }
    // A press made while a change of state is pending is dropped, so it cannot act on the state
    // that is about to end.
    if (m_nextGameState != m_gameState || m_gameState == GAME_STATE_MENU) return;
    FlightKeys::Situation now;
    now.aiming = aiming;
    now.inTheAir = m_gameState == GAME_STATE_FLIGHT || m_gameState == GAME_STATE_SNAPSHOT;
    now.careerMission = mission() != HIGHSCORE_LEVEL;
    now.levelOpen = !m_replay && !m_missionCompleted;
    switch (m_keys.press(key, now)) {
        case FlightKeys::Ask::EndLevelWithScores:
            // logicUpdate takes over the LANDING state right after the keys, so the pass that
            // follows does not overwrite this distance with the hero's position.
            m_score.m_flightDistance = 8000;
            m_score.m_stuntScore = 20000;
            m_score.m_landingScore = 2000;
            m_score.m_totalScore = 30000;
            m_missionCompleted = true;
            land(0, PLAYER_STATE_CRASHED, true);
            break;
        case FlightKeys::Ask::EndLevel:
            m_missionCompleted = true;
            land(0, PLAYER_STATE_CRASHED, true);
            break;
        case FlightKeys::Ask::RefillFlapping:
            if (m_score.m_flightDistance < 10000) m_glidePower = GLIDE_MAX_POWER;
            break;
        case FlightKeys::Ask::DeveloperModeOn:
            requestState(GAME_STATE_INSTRUCTIONS);
            openTextBox({FlightIds::TID_CHEAT_ACTIVATED}, 0, m_screenHeight - 180);
            break;
        case FlightKeys::Ask::Nothing:
            break;
    }
}

// ---- states ----

void FlightModel::requestState(int32_t state) {
    // A help box that will never be shown is taken down again.
    if (m_nextGameState == GAME_STATE_SMART_HELPER && m_gameState != GAME_STATE_SMART_HELPER &&
        state != GAME_STATE_SMART_HELPER) {
        m_host.removeTextBox();
    }
    m_nextGameState = state;
}

void FlightModel::takeRequestedState() {
    // Clearing the ACTION count keeps a tap counted in the old state from firing the cannon or
    // closing a text box in the new one.
    if (m_gameState == m_nextGameState) return;
    m_gameState = m_nextGameState;
    m_keys.m_actionKeyCounter = 0;
}

void FlightModel::logicUpdate(int32_t deltaTime, int32_t /*timeInMode*/) {
    for (const FlightInput::KeyEvent& key : m_keys.take()) applyKey(key);
    takeRequestedState();
    if (m_gameState == GAME_STATE_MENU || m_gameState == GAME_STATE_NONE) return;

    // Short calls are banked, not lost: with a minimum of 20, calls of 8, 8 and 8 ms would run one
    // pass of 24.
    m_minimumDeltaTimer += deltaTime;
    if (m_minimumDeltaTimer < MINIMUM_DELTA_UPDATE_TIME) return;
    const int32_t dt = m_minimumDeltaTimer;
    m_minimumDeltaTimer = 0;

    const bool textBoxState = m_gameState == GAME_STATE_INSTRUCTIONS ||
                              m_gameState == GAME_STATE_ANALYSIS ||
                              m_gameState == GAME_STATE_SMART_HELPER;
    if (!textBoxState) {
        while (m_keys.m_actionKeyCounter > 0) {
            --m_keys.m_actionKeyCounter;
            handleAction();
        }
        // Flapping follows the held key: letting go drops the hero to FALLING, and holding it
        // brings him back only while power is left. This comes before the physics, whose fixed
        // steps depend on the state.
        if (m_gameState == GAME_STATE_FLIGHT) {
            if (!m_keys.m_glide && m_player.m_state == PLAYER_STATE_GLIDING) {
                m_player.m_state = PLAYER_STATE_FALLING;
                m_player.m_animationCounter = 0;
            } else if (m_keys.m_glide && m_player.m_state == PLAYER_STATE_FALLING &&
                       m_glidePower > 0) {
                m_player.m_state = PLAYER_STATE_GLIDING;
            }
        }
    }

    switch (m_gameState) {
        case GAME_STATE_LOADING:
            if (m_host.loadLevelAssets()) startGame(false);
            break;
        case GAME_STATE_SHOOT_ANGLE:
        case GAME_STATE_FLIGHT:
        case GAME_STATE_LANDING:
            m_skipTime += dt;
            // m_skipTime is below zero between passes and carries the remainder over. From 0, a
            // pass as long as one step runs the step twice and leaves minus one step; the next
            // such pass runs it once.
            while (m_skipTime >= 0) {
                logicUpdateFrameSkip();
                m_skipTime -= FRAMESKIP_STEP;
            }
            // The steps above set the accelerations this call moves the hero with, so they come
            // first. A pass without a step flies on with the last ones.
            logicUpdateDeltaTime(dt);
            break;
        case GAME_STATE_SNAPSHOT:
            snapshotStep(dt);
            break;
        case GAME_STATE_INSTRUCTIONS:
        case GAME_STATE_ANALYSIS:
        case GAME_STATE_SMART_HELPER:
            textBoxStep();
            break;
        default:
            break;
    }
}

void FlightModel::handleAction() {
    // shootPlayer requests FLIGHT, so a second tap counted in the same pass fails this test and
    // cannot fire again.
    if (m_gameState == GAME_STATE_SHOOT_ANGLE && m_nextGameState == GAME_STATE_SHOOT_ANGLE) {
        shootPlayer();
    }
}

void FlightModel::textBoxStep() {
    // Until the help takes keys, presses are thrown away rather than saved up; otherwise the taps
    // of a player still flapping would close the box the moment it accepts them.
    if (m_gameState == GAME_STATE_SMART_HELPER &&
        !m_smartHelp.takesKeys(m_clock.currentTimeMillis())) {
        m_keys.clearCounts();
        return;
    }
    for (; m_keys.m_upKeyCounter > 0; --m_keys.m_upKeyCounter) m_host.pageTextBox(-1);
    // Both keys page forward and, on the last page, close the box. Presses count one by one, so
    // two in a pass can turn to the last page and then close it; closing drops what is left.
    for (int32_t* counter : {&m_keys.m_downKeyCounter, &m_keys.m_actionKeyCounter}) {
        for (; *counter > 0; --*counter) {
            if (!m_host.textBoxOnLastPage()) {
                m_host.pageTextBox(1);
                continue;
            }
            if (counter == &m_keys.m_actionKeyCounter) m_smartHelp.forgetTaps();
            closeTextBox();
            return;
        }
    }
}

void FlightModel::closeTextBox() {
    m_keys.clearCounts();
    m_host.removeTextBox();
    switch (m_gameState) {
        case GAME_STATE_INSTRUCTIONS:
            requestState(GAME_STATE_SHOOT_ANGLE);
            break;
        case GAME_STATE_ANALYSIS:
            // The state stays ANALYSIS here; what comes next is up to the host.
            m_host.analysisClosed();
            break;
        default:
            // In mission 3 the flight resumes through the photo: the kind and points still held in
            // m_snapShot start it again, and snapshotStep asks for FLIGHT when it is over.
            if (mission() == 3) {
                snapShot(m_snapShot.m_currentSnapShot, m_snapShot.m_snapShotPoints);
            } else {
                requestState(GAME_STATE_FLIGHT);
            }
            break;
    }
}

void FlightModel::openTextBox(std::vector<int32_t> textIds, int32_t playerNumber, int32_t height) {
    // The box keeps 45 free at either side: on a screen 480 wide it spans 45 to 435.
    m_host.openTextBox({std::move(textIds), playerNumber, 45, 90, m_screenWidth - 90, height});
}

void FlightModel::smartHelp(int32_t textId) {
    // A landing already asked for wins over help.
    if (m_gameState != GAME_STATE_FLIGHT || m_replay || m_nextGameState == GAME_STATE_LANDING) {
        return;
    }
    // A landing later in the same pass can still replace this request; requestState then removes
    // the box opened below.
    requestState(GAME_STATE_SMART_HELPER);
    openTextBox({textId}, 0, std::min(m_screenHeight - 180, m_screenHeight - 90));
    m_keys.m_actionKeyCounter = 0;
    m_smartHelp.opened(m_clock.currentTimeMillis());
}

// ---- level start ----

void FlightModel::startGame(bool replay) {
    m_sound.stopAllSounds();
    const int32_t m = mission();
    // Loading comes before resetFlight because it leaves m_currentNavi at the target count, and
    // resetFlight brings it back to 0. The other way round, updateNavigation would find no target
    // left.
    loadLevel(blockOfMission(m), m);
    m_host.levelRead();
    // Set before shootPlayer runs, which would otherwise start a new recording over the one to be
    // replayed.
    m_replay = replay;
    m_player.m_state = PLAYER_STATE_WAIT_FOR_LAUNCH;
    if (!replay) {
        requestState(GAME_STATE_INSTRUCTIONS);
        if (m < HIGHSCORE_LEVEL) {
            openTextBox({FlightIds::LEVEL_NAME_TIDS[m], FlightIds::LEVEL_INSTRUCTION_TIDS[m]}, 0,
                        m_screenHeight - 180);
        } else if (m_settings.playerCount() >= 2) {
            openTextBox(
                {FlightIds::TID_LEVEL_HIGHSCORE_NAME, FlightIds::TID_LEVEL_HIGHSCORE_INSTRUCTIONS},
                m_currentPlayer + 1, m_screenHeight - 180);
        } else {
            openTextBox({FlightIds::TID_LEVEL_HIGHSCORE_NAME,
                         FlightIds::TID_LEVEL_HIGHSCORE_INSTRUCTIONS_SINGLE},
                        0, m_screenHeight - 180);
        }
    }
    resetFlight();
    if (!replay) {
        m_score.clearScores();
        m_player.m_velocityX = m_player.m_velocityY = 0;
        m_player.m_accelerationX = m_player.m_accelerationY = 0;
        m_settings.flightStarted();
        playLevelSound();
    } else {
        // The recorded shot again, with the replay's music.
        m_flightReplay.startReplay(m);
        // resetFlight has just drawn a random angle. The recorded one replaces it, and the hero is
        // moved to the muzzle for that angle before he is fired.
        m_startAngle = m_recording.m_replayStartAngle;
        placeAtMuzzle();
        shootPlayer();
        if (soundOn())
            m_sound.playMusic(FlightIds::RID_SND_MUSIC_TITLE, FlightSound::LOOP_ENDLESSLY);
    }
    m_keys.clearCounts();
    m_skipTime = 0;
    m_keys.m_glide = false;
    for (GameObject& p : m_particles) p.m_active = false;
}

void FlightModel::resetFlight() {
    m_keys.clearCounts();
    m_firstVisibleObstacle = m_firstInvisibleObstacle = 0;
    m_firstVisibleLanding = m_firstInvisibleLanding = 0;
    m_glidePower = GLIDE_MAX_POWER;
    // Seeded before the draws below, so the cannon's first angle and direction depend on the time
    // of the start.
    m_random.setSeed(static_cast<int32_t>(m_clock.currentTimeMillis()));
    m_startAngle = MIN_START_ANGLE + random(MAX_START_ANGLE - MIN_START_ANGLE);
    m_startAngleDirection = random(2) == 0 ? START_ANGLE_INCREASING : START_ANGLE_DECREASING;
    m_currentNavi = 0;
    m_playerDizzyTime = m_playerVultureTime = m_playerDressTime = m_playerOilTime = 0;
    m_skyFlash = m_landingTime = m_shakeTime = m_flightTime = 0;
    m_playerVulture.m_active = false;
    m_score.resetCombo();
    m_starCount = 0;
    m_thunderActive = m_thunderHit = false;
    m_thunderTime = 0;
    m_puffX.fill(0);
    m_puffY.fill(0);
    m_puffTime.fill(0);
    m_screenX = m_screenY = m_screenXchange = 0;
    m_puffCreateCounter = m_puffCreateTime = 0;
    m_missionCompleted = false;
    m_snapShot.reset();
}

// ---- physics ----

void FlightModel::placeAtMuzzle() {
    const int32_t i = angleIndex();
    // The table's values are scaled by SIN_MAXIM; dividing after the multiplication keeps the
    // fraction that dividing first would lose.
    m_player.setScreenPosition(cos(i) * MUZZLE_DISTANCE / SineTable::SIN_MAXIM + CANNON_PIVOT_X,
                               sin(i) * MUZZLE_DISTANCE / SineTable::SIN_MAXIM + CANNON_PIVOT_Y);
}

void FlightModel::shootPlayer() {
    m_player.m_state = PLAYER_STATE_FALLING;
    requestState(GAME_STATE_FLIGHT);
    const int32_t i = angleIndex();
    // Multiplied in 64 bits so that the scaled cosine times the speed cannot overflow before the
    // division.
    m_player.m_velocityX =
        static_cast<int32_t>(static_cast<int64_t>(cos(i)) * SHOT_SPEED / SineTable::SIN_MAXIM);
    m_player.m_velocityY =
        static_cast<int32_t>(static_cast<int64_t>(sin(i)) * SHOT_SPEED / SineTable::SIN_MAXIM);
    m_recording.m_replayStartAngle = m_startAngle;
    if (!m_replay) {
        m_flightTime = 0;
        m_recording.startRecording();
        // The recording gets a point one interval before the muzzle: the hero is run with his
        // velocity reversed, stored as point 0 and restored whole from the copy. The muzzle is
        // point 1, so the flight's own points start at index 2.
        const GameObject launch = m_player;
        m_player.m_velocityX = -launch.m_velocityX;
        m_player.m_velocityY = -launch.m_velocityY;
        m_player.update(ReplayRecording::CONTROL_POINT_INTERVAL, 0);
        m_recording.storePoint(0, m_player.getX(), m_player.getY());
        m_player = launch;
        m_recording.storePoint(1, m_player.getX(), m_player.getY());
        m_recording.m_currentReplayPoint = 2;
        playSoundFx(FlightIds::RID_SND_FX_BLAST);
    }
    // updatePuffs creates these five at the hero's place, one every PUFF_LATENCY.
    m_puffCreateCounter = 5;
    m_puffCreateTime = 0;
    m_skipTime = 0;
    // The tap that fired the cannon must not go on as a flap or count as a tap for the help.
    m_keys.m_glide = false;
    m_smartHelp.forgetTaps();
}

void FlightModel::logicUpdateFrameSkip() {
    if (m_gameState != GAME_STATE_FLIGHT && m_gameState != GAME_STATE_LANDING) return;
    GameObject& p = m_player;
    // A flying hero's accelerations are rebuilt in each step, so the turn added at the end does
    // not pile up. Gravity is off while m_playerVultureTime runs.
    if (isFlyingState(p.m_state)) {
        p.m_accelerationY = m_playerVultureTime > 0 ? 0 : GRAVITY;
        p.m_accelerationX = 0;
    }
    const bool gliding = p.m_state == PLAYER_STATE_GLIDING;
    if (!((m_gameState == GAME_STATE_FLIGHT && gliding) || m_playerDizzyTime > 0)) return;
    int32_t k = 0;
    const int64_t sx = p.m_velocityX >> 8;
    const int64_t sy = p.m_velocityY >> 8;
    // Lift needs a climb less steep than five up to one forward, and enough speed. The low 8 bits
    // are dropped before squaring, so LIFT_SPEED_SQUARED is in those coarser units.
    if (gliding && static_cast<int64_t>(p.m_velocityY) < 5 * static_cast<int64_t>(p.m_velocityX) &&
        sx * sx + sy * sy > LIFT_SPEED_SQUARED) {
        k = 1;
    } else if (m_keys.m_glide) {
        // Without lift the flap ends. m_glide is cleared too, or logicUpdate would put him
        // straight back into gliding; the key must be pressed anew.
        p.m_state = PLAYER_STATE_FALLING;
        m_keys.m_glide = false;
        if (m_lastOpenLevel < 3 && mission() != HIGHSCORE_LEVEL && p.m_velocityY > 0) {
            smartHelp(FlightIds::TID_SMARTHELP_STALL);
        }
    }
    // Dizziness turns him up and down by turns, changing every 256 ms: with 600 ms left, 600 & 511
    // is 88 and adds a step, with 400 ms left it takes one away.
    if (m_playerDizzyTime > 0) k += (m_playerDizzyTime & 511) < 256 ? 1 : -1;
    if (k == 0) return;
    const Turn turn = turnFor(k);
    const int64_t vx = p.m_velocityX;
    const int64_t vy = p.m_velocityY;
    // The turned velocity is not set but approached through the acceleration. With k = 1, a
    // velocity of (100000, 0) turns into (98510, 17456), which adds -14 and 174.
    const auto turnedX = static_cast<int32_t>((turn.c * vx - turn.s * vy) >> 12);
    const auto turnedY = static_cast<int32_t>((turn.s * vx + turn.c * vy) >> 12);
    p.m_accelerationX += (turnedX - p.m_velocityX) / 100;
    p.m_accelerationY += (turnedY - p.m_velocityY) / 100;
}

void FlightModel::logicUpdateDeltaTime(int32_t dt) {
    m_currentDeltaTime = dt;
    if (m_replay) m_replayTime += dt;
    // The clock runs on through the landing before anything happens in the
    // pass, so a kick in the slide is recorded and replayed at the same time.
    if (m_gameState == GAME_STATE_FLIGHT || m_gameState == GAME_STATE_LANDING) m_flightTime += dt;

    m_player.update(dt, 0);
    if (m_replay) m_flightReplay.updateReplayLogic(dt);
    // Forward speed is held at 1 or more; groundContact below sets it back to 0 for a crashed hero
    // who has come to rest.
    m_player.m_velocityX = std::max(m_player.m_velocityX, 1);

    if (!m_replay && m_gameState == GAME_STATE_FLIGHT) {
        if (m_lastOpenLevel == 0 && mission() != HIGHSCORE_LEVEL && m_smartHelp.tappedQuickly()) {
            smartHelp(FlightIds::TID_SMARTHELP_TAPPING);
            m_smartHelp.forgetTaps();
        }
        m_score.m_flightDistance = m_player.getX();
    }
    groundContact();
    // The camera comes before the windows, which measure against m_screenX and hand
    // m_screenXchange on to the objects.
    updateCamera();

    if (m_gameState == GAME_STATE_SHOOT_ANGLE) {
        updateCannon(dt);
    } else if (m_gameState == GAME_STATE_FLIGHT) {
        if (m_player.m_state == PLAYER_STATE_GLIDING) {
            m_glidePower -= dt;
            if (m_glidePower <= 0) {
                m_glidePower = 0;
                m_player.m_state = PLAYER_STATE_FALLING;
            }
        }
    }

    // Landings join in once they reach the right edge of the screen, obstacles two screen widths
    // earlier.
    updateWindow(m_obstacles, m_firstVisibleObstacle, m_firstInvisibleObstacle, 3, true, dt);
    updateWindow(m_landings, m_firstVisibleLanding, m_firstInvisibleLanding, 1, false, dt);
    // The pass that fired is over: the replay starts from here.
    if (!m_replay && m_gameState == GAME_STATE_SHOOT_ANGLE &&
        m_nextGameState == GAME_STATE_FLIGHT) {
        m_flightReplay.keepLevelAtShot(mission());
    }
    // While its timer runs, updateTimers overwrites the vulture's place. Afterwards it moves on
    // its own until it has left the screen on the left.
    if (m_playerVulture.m_active) {
        m_playerVulture.update(dt, 0);
        if (m_playerVultureTime <= 0 && rightEdge(m_playerVulture) < m_screenX) {
            m_playerVulture.m_active = false;
        }
    }
    checkLightning();
    m_thunderTime += m_thunderActive ? dt : 0;
    if (m_thunderActive && m_thunderTime >= THUNDER_TIME) m_thunderActive = false;
    updateTimers(dt);
    updatePuffs(dt);
    for (GameObject& p : m_particles) {
        if (!p.m_active) continue;
        p.update(dt, 0);
        if (p.m_animationCounter >= PARTICLE_LIFETIME) p.m_active = false;
    }
    if (m_shakeTime > 0) m_shakeTime -= dt;
    // flightFinished sets the state to NONE, so the LANDING checks further down fail and
    // landingSequences is not run on the cleared lists.
    if (m_gameState == GAME_STATE_LANDING) {
        m_landingTime -= dt;
        if (m_landingTime <= 0) flightFinished();
    }
    m_score.updateHovering(dt);
    if (m_gameState == GAME_STATE_FLIGHT && !m_replay) {
        m_recording.recordFlightTime(dt, m_player.getX(), m_player.getY());
    }
    if ((m_gameState == GAME_STATE_FLIGHT && !m_replay) || m_gameState == GAME_STATE_LANDING) {
        m_score.updateTotal();
    }
    if (m_gameState == GAME_STATE_FLIGHT) updateNavigation();
    if (m_gameState == GAME_STATE_LANDING) landingSequences(dt);
}

void FlightModel::groundContact() {
    GameObject& p = m_player;
    // In a replay the curve carries the hero until he lands; from then on
    // he meets the ground on his own.
    const bool onCurve = m_replay && m_gameState == GAME_STATE_FLIGHT;
    // The points ahead are stored first, while the hero still has his flying velocity. The ground
    // values are set before land(), which records them with the landing event. As stop is false,
    // he slides on under GROUND_FRICTION.
    if (!onCurve && isFlyingState(p.m_state) && p.getY() < MIN_ALTITUDE + 1) {
        m_flightReplay.storePlayerFuturePoints();
        p.m_y = MIN_ALTITUDE << GameObject::COORDINATE_SHIFT;
        p.m_velocityY = 0;
        p.m_accelerationX = GROUND_FRICTION;
        p.m_accelerationY = 0;
        land(0, PLAYER_STATE_CRASHED, false);
        playSoundFx(FlightIds::RID_SND_FX_LANDING);
    }
    if (isCrashedState(p.m_state)) {
        p.m_velocityY = 0;
        p.m_accelerationY = 0;
        // Below 2 the slide is over; the friction goes as well, so it does not keep pulling at a
        // hero at rest.
        if (p.m_velocityX < 2) {
            p.m_velocityX = 0;
            p.m_accelerationX = 0;
        }
    }
}

void FlightModel::updateCamera() {
    const GameObject& p = m_player;
    // The hero starts in mid-screen and drifts left by one pixel every 10 ms until
    // PLAYER_X_POSITION: on a screen 480 wide the lead is 240 at the shot and 190 after 500 ms, if
    // that minimum allows.
    const int32_t lead = std::max(m_screenWidth / 2 - m_flightTime / 10, PLAYER_X_POSITION);
    // In flight, speed pushes the view further ahead by one pixel for each 57 * 512 of velocity:
    // 291840 gives 10. In the other states the hero is centred.
    const int32_t screenX = m_gameState == GAME_STATE_FLIGHT
                                ? p.getScreenX() - lead + ((p.m_velocityX >> 8 << 8) / 57 >> 9)
                                : p.getScreenX() - m_screenWidth / 2;
    // The parallax follows the camera as it is shown: held at the left end,
    // it has not moved.
    const int32_t clampedX = std::max(screenX, 0);
    m_screenXchange = (clampedX - m_screenX) * 3072 / 7;
    m_screenX = clampedX;
    m_screenY =
        std::max(p.getScreenY() - m_screenHeight / 2 + ((p.m_velocityY >> 8 << 8) / 57 >> 9),
                 m_replay ? -REPLAY_VERTICAL_MARGIN : 0);
}

void FlightModel::updateCannon(int32_t dt) {
    // The sweep goes by elapsed time, not by passes. An overshoot is cut off at the limit and only
    // the direction turns round.
    m_startAngle += m_startAngleDirection * dt;
    if (m_startAngle < MIN_START_ANGLE) {
        m_startAngle = MIN_START_ANGLE;
        m_startAngleDirection = START_ANGLE_INCREASING;
    } else if (m_startAngle > MAX_START_ANGLE) {
        m_startAngle = MAX_START_ANGLE;
        m_startAngleDirection = START_ANGLE_DECREASING;
    }
    m_keys.runCodeTimer(dt);
    placeAtMuzzle();
    // updateCamera has already run in this pass with the old muzzle position, so the view is
    // centred again on the new one.
    m_screenX = std::max(0, m_player.getScreenX() - m_screenWidth / 2);
    m_screenY = std::max(0, m_player.getScreenY() - m_screenHeight / 2);
}

void FlightModel::land(int32_t score, int32_t playerState, bool stop) {
    GameObject& p = m_player;
    // Only a landing out of FLIGHT starts the timers. From the cannon m_landingTime is still 0
    // from resetFlight, so the first landing pass ends the level; a further landing during LANDING
    // leaves the running time alone.
    if (m_gameState == GAME_STATE_FLIGHT) {
        m_landingTime = LANDING_TIME;
        p.m_animationCounter = 0;
        m_shakeTime = LANDING_SHAKE_TIME;
    }
    requestState(GAME_STATE_LANDING);
    p.m_state = playerState;
    if (score > 0) {
        m_score.addLanding(score);
        m_score.hover(score);
    }
    if (stop) {
        p.m_velocityX = p.m_velocityY = 0;
        p.m_accelerationX = p.m_accelerationY = 0;
    }
    // A repeated ground contact during LANDING is not recorded, since a replayed hero meets the
    // ground on his own by then. Landings that halt him are recorded in any state, after his speed
    // has been cleared.
    if (stop || m_gameState != GAME_STATE_LANDING) {
        m_flightReplay.recordEvent(ReplayRecording::REPLAY_EVENT_LANDING,
                                   {p.m_state, p.m_x, p.m_y, p.m_velocityX, p.m_velocityY,
                                    p.m_accelerationX, p.m_accelerationY});
    }
    landingEffects();
}

void FlightModel::landingEffects() {
    const GameObject& p = m_player;
    for (int32_t k = 0; k < PUFF_COUNT; ++k) {
        m_puffX[k] = p.getScreenX() + p.m_width - 15 + random(31);
        m_puffY[k] = (p.getScreenY() - 5 + random(10)) * 1024;
        // The puffs start one after another: puff 2 gets 100 ms on top, and updatePuffs lets it
        // rise only once its time is below PUFF_TIME.
        m_puffTime[k] = PUFF_TIME + 50 * k;
    }
    m_puffCreateCounter = 0;
    m_starCount = STAR_COUNT;
    for (GameObject& star : m_particles) {
        star.m_x = p.m_x;
        star.m_y = p.m_y;
        // Different starting counts keep the stars from all reaching PARTICLE_LIFETIME in the same
        // pass.
        star.m_animationCounter = random(1000) / 2;
        star.m_velocityX = p.m_velocityX + (random(6001) - 3000) * 256;
        star.m_velocityY = (random(2001) + 2000) * 256;
        star.m_accelerationX = 0;
        star.m_accelerationY = GRAVITY;
        star.m_active = true;
    }
    m_keys.m_glide = false;
}

void FlightModel::updateTimers(int32_t dt) {
    if (m_playerDizzyTime > 0) m_playerDizzyTime -= dt;
    if (m_playerVultureTime > 0) {
        m_playerVultureTime -= dt;
        // The vulture is pinned to the hero in each pass. The half speed and the gravity written
        // here matter when the timer ends: it then moves off with the last values set.
        m_playerVulture.m_x = m_player.m_x;
        m_playerVulture.m_y = m_player.m_y;
        m_playerVulture.m_velocityX = m_player.m_velocityX / 2;
        m_playerVulture.m_velocityY = m_player.m_velocityY / 2;
        m_playerVulture.m_accelerationX = 0;
        m_playerVulture.m_accelerationY = GRAVITY;
    }
    if (m_playerDressTime > 0) m_playerDressTime -= dt;
    if (m_playerOilTime > 0) m_playerOilTime -= dt;
    m_score.updateCombo(dt);
    if (m_skyFlash > 0) {
        m_skyFlash -= dt;
        // The flash after a lightning hit refills the flapping power by a third of the time
        // passed, 10 for a pass of 30 ms, up to the maximum.
        m_glidePower = std::min(GLIDE_MAX_POWER, m_glidePower + dt / 3);
    }
}

void FlightModel::updatePuffs(int32_t dt) {
    if (m_puffCreateCounter > 0) {
        m_puffCreateTime -= dt;
        while (m_puffCreateCounter > 0 && m_puffCreateTime <= 0) {
            // The first slot whose time has run out takes the new puff. If none is free the puff
            // is dropped, but it still counts as created.
            for (int32_t k = 0; k < PUFF_COUNT; ++k) {
                if (m_puffTime[k] > 0) continue;
                m_puffX[k] = m_player.getScreenX() + m_player.m_width;
                m_puffY[k] = m_player.getScreenY() * 1024;
                m_puffTime[k] = PUFF_TIME;
                break;
            }
            --m_puffCreateCounter;
            // Adding to the time instead of resetting it keeps the overshoot, so a long pass
            // creates as many puffs as were due.
            m_puffCreateTime += PUFF_LATENCY;
        }
    }
    for (int32_t k = 0; k < PUFF_COUNT; ++k) {
        if (m_puffTime[k] <= 0) continue;
        m_puffTime[k] -= dt;
        if (m_puffTime[k] < PUFF_TIME) m_puffY[k] += dt * PUFF_Y_SPEED;
    }
}

void FlightModel::updateNavigation() {
    // Gives null for an unknown list or an index outside it; the loop below then skips that
    // target.
    auto target = [&](int32_t n) -> const GameObject* {
        const int32_t index = m_naviObstacleIndex[n];
        const auto& list = m_naviObstacleType[n] == NAVI_LIST_OBSTACLES ? m_obstacles : m_landings;
        if (m_naviObstacleType[n] != NAVI_LIST_OBSTACLES &&
            m_naviObstacleType[n] != NAVI_LIST_LANDINGS) {
            return nullptr;
        }
        return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[index] : nullptr;
    };
    // Moves past the targets the hero has left behind. When it stops short of m_naviCount the
    // current target is not null, which the distance below relies on.
    while (m_currentNavi < m_naviCount) {
        const GameObject* t = target(m_currentNavi);
        if (t && m_player.getX() <= t->getX()) break;
        ++m_currentNavi;
    }
    if (m_currentNavi >= m_naviCount || m_naviHelpRaised || m_replay || mission() != 0 ||
        m_lastOpenLevel != 0 || m_missionCompleted) {
        return;
    }
    const int32_t ahead = target(m_currentNavi)->getX() - m_player.getX();
    if (ahead > 25 && ahead < 499) {
        // Set before the help is asked for, so it is tried once per loaded level even if smartHelp
        // turns it down.
        m_naviHelpRaised = true;
        smartHelp(FlightIds::TID_NAVIHELP);
    }
}

void FlightModel::landingSequences(int32_t dt) {
    GameObject& p = m_player;
    // Holds the counter as it stood on entry, so the changes made below count from the next pass
    // on.
    const int32_t c = p.m_animationCounter;
    // Extra movement for long passes: none up to 20 ms, 100 * 30 - 2000 = 1000 at 30 ms.
    const int32_t lateFrame = std::max(100 * dt - 2000, 0);
    if (p.m_state == PLAYER_STATE_LEG_CRASHED) {
        // Down from the windmill or the oil-well top.
        if (c > 1000 && p.getY() > 15) p.m_y -= c / 2 + lateFrame;
        // He meets the ground once: 4500 puts the counter past the 4000 limit. The landing time
        // starts again in full from here.
        if (p.getY() < 16 && c < 4000) {
            playerHurts();
            p.m_y = 15 << GameObject::COORDINATE_SHIFT;
            p.m_animationCounter = 4500;
            m_landingTime = LANDING_TIME;
            m_shakeTime = LANDING_SHAKE_TIME;
        }
    }
    for (int32_t i = m_firstVisibleLanding; i < m_firstInvisibleLanding; ++i) {
        const GameObject& o = m_landings[i];
        if (o.m_active) continue;
        // For a cactus already hit, the oil timer follows the landing time left: 1200 ms give 300.
        if (o.m_type == GameObject::TYPE_CACTUS && m_landingTime < 1250) {
            m_playerOilTime = m_landingTime / 4;
        } else if (o.m_type == GameObject::TYPE_COWBOY && m_puffTime[PUFF_COUNT - 1] < 0) {
            playerHurts();
        }
    }
    if ((p.m_state == PLAYER_STATE_SIT_CRASHED || p.m_state == PLAYER_STATE_LEG_CRASHED) &&
        m_playerDressTime <= 0 && m_playerOilTime > 0 && m_playerOilTime <= 500) {
        // updateTimers has already taken dt off in this pass. Giving half of it back makes the
        // last 500 ms run down at about half speed.
        m_playerOilTime += dt / 2;
    }
    if (p.m_state == PLAYER_STATE_ASS_CRASHED) {
        // The kick below sets the counter to 8000, so this branch takes over afterwards and
        // carries him back, further in each pass as the count grows.
        if (c >= 8000) {
            p.m_x -= (c - 8000) + lateFrame;
        } else if (c > 2000) {
            // The cow kicks him up; the pending landing returns at the next pass.
            p.m_animationCounter = 8000;
            p.m_velocityY = 500000;
            playerHurts();
            m_landingTime = 1000;
            m_shakeTime = LANDING_SHAKE_TIME;
            m_gameState = GAME_STATE_FLIGHT;
        }
    }
}

void FlightModel::flightFinished() {
    m_gameState = GAME_STATE_NONE;
    m_nextGameState = GAME_STATE_NONE;
    m_obstacles.clear();
    m_landings.clear();
    // The indexes go back to 0 together with the lists, because landingSequences walks between
    // them without looking at the list's size.
    m_firstVisibleObstacle = m_firstInvisibleObstacle = 0;
    m_firstVisibleLanding = m_firstInvisibleLanding = 0;
    m_levelLoaded = false;
    if (m_replay) {
        // A replay asks for no further state here, so the flight stays at NONE.
        m_host.replayFinished();
    } else {
        requestState(GAME_STATE_ANALYSIS);
        m_host.flightFinished();
    }
}

// ---- snapshots ----

void FlightModel::snapShot(int32_t kind, int32_t points) {
    // The range check guards the two arrays. An unknown kind or the high-score level marks
    // nothing, yet the photo below can still be taken.
    if (mission() != HIGHSCORE_LEVEL && kind >= 0 && kind < SNAPSHOT_COUNT) {
        m_portfolioStuntsCollected[kind] = true;
        m_highscoreStuntsCollected[kind] = true;
        m_host.stuntPhotographed();
    }
    // A landing asked for earlier in the pass wins: the photo would take its
    // place, and a hero already down never lands again. The stunt still counts.
    if (m_nextGameState == GAME_STATE_LANDING) return;
    requestState(GAME_STATE_SNAPSHOT);
    // The hovering points make way for the photo.
    if (!m_replay) m_score.m_hoveringScoreTime = 0;
    m_snapShot.start(kind, points, m_replay, m_score.m_comboPower);
}

void FlightModel::snapshotStep(int32_t dt) {
    if (m_snapShot.step(dt, m_replay)) requestState(GAME_STATE_FLIGHT);
}

// ---- obstacles and collisions ----

void FlightModel::updateWindow(std::vector<GameObject>& list, int32_t& first,
                               int32_t& firstInvisible, int32_t screensAhead, bool obstacles,
                               int32_t dt) {
    const auto n = static_cast<int32_t>(list.size());
    if (n == 0) return;
    // The window runs from first up to, but not including, firstInvisible, and both only move
    // forward. Each scan stops at the first object that fails its test, so objects further down
    // the list wait for it. The last object is never passed by first.
    first = std::clamp(first, 0, n - 1);
    firstInvisible = std::clamp(firstInvisible, 0, n);
    while (first < n - 1 && (rightEdge(list[first]) < m_screenX || list[first].getY() <= -11)) {
        ++first;
    }
    while (firstInvisible < n &&
           leftEdge(list[firstInvisible]) < m_screenX + screensAhead * m_screenWidth) {
        ++firstInvisible;
    }
    for (int32_t i = first; i < firstInvisible; ++i) {
        GameObject& o = list[i];
        o.update(dt, m_screenXchange);
        if (!o.m_active) continue;
        // In a replay the hero is checked against thunderclouds alone; landings are not checked at
        // all. In a flight every active object of the window is checked, with its index in the
        // list.
        if (obstacles ? (!m_replay || o.m_type == GameObject::TYPE_THUNDERCLOUD) : !m_replay) {
            m_collisions.checkCollision(o, i);
        }
    }
}

void FlightModel::completeMission(int32_t missionNumber) {
    if (mission() == missionNumber) m_missionCompleted = true;
}

void FlightModel::checkLightning() {
    if (!m_thunderActive || m_replay || m_thunderHit) return;
    const GameObject& p = m_player;
    // The hero's box is built around his centre. The bolt's is 3 wide and 90 high: with m_thunderY
    // at 400 it covers 265 to 355.
    if (!rectangleCollision(p.getScreenX() - p.m_width / 2, p.getScreenY() - p.m_height / 2,
                            p.m_width, p.m_height, m_thunderX, m_thunderY - 135, 3, 90)) {
        return;
    }
    updateCombos();
    m_score.addStunt(SCORE_THUNDER);
    m_score.hover(SCORE_THUNDER);
    // The bolt can stay active for more passes; this mark keeps it from scoring again.
    m_thunderHit = true;
    playerHurts();
    m_skyFlash = SKY_FLASH_TIME;
    completeMission(0);
    m_flightReplay.recordEvent(ReplayRecording::REPLAY_EVENT_LIGHTNING, {});
    playSoundFx(FlightIds::RID_SND_FX_STUNT);
}

// ---- level ----

void FlightModel::loadLevel(int32_t block, int32_t missionNumber) {
    m_obstacles.clear();
    m_landings.clear();
    m_lastPlayedLevel = missionNumber;
    m_naviObstacleIndex.fill(0);
    m_naviObstacleType.fill(0);
    m_currentNavi = m_naviCount = 0;
    m_naviHelpRaised = false;
    // Lowered until everything is in place: if the file is missing, the exception leaves empty
    // lists and no targets, marked as not loaded.
    m_levelLoaded = false;

    const std::optional<std::vector<int8_t>> file = m_settings.levelFile();
    if (!file) throw base::IOException("the level file is missing");
    BuiltLevel level =
        LevelBuilder(m_pictures, m_random).build(*file, block, missionNumber, m_lastOpenLevel);
    m_obstacles = std::move(level.obstacles);
    m_landings = std::move(level.landings);
    m_backgroundColor = level.backgroundColor;
    m_naviObstacleIndex = level.navi.index;
    m_naviObstacleType = level.navi.list;
    m_currentNavi = m_naviCount = level.navi.count;
    m_playerVulture = level.playerVulture;
    m_levelLoaded = true;
}

}  // namespace game
