#include "game/flight/SnapshotTimer.h"

namespace game {

void SnapshotTimer::start(int32_t kind, int32_t points, bool replay, int32_t comboPower) {
    if (!replay) {
        m_currentSnapShot = kind;
        m_snapShotState = STATE_STILL;
        m_snapShotTime = 200 - 500 * comboPower;
    } else {
        m_snapShotTime = STILL_TIME;
        m_snapShotState = STATE_FLASH;
    }
    m_canChangeSnapShotState = false;
    m_snapShotPoints = points;
}

bool SnapshotTimer::step(int32_t dt, bool replay) {
    bool over = false;
    if (m_snapShotState != STATE_PICTURE_LOADING) m_snapShotTime += dt;
    if (m_canChangeSnapShotState) {
        const int32_t t = m_snapShotTime;
        if (t >= PICTURE_TIME) {
            over = true;
        } else if (t >= FLASH_TIME) {
            if (replay) {
                over = true;
                m_snapShotState = STATE_FLASH;
            } else if (m_snapShotState == STATE_PICTURE_LOADING) {
                // The photo strip is loaded with the game's pictures.
                m_snapShotState = STATE_PICTURE_SHOW;
            } else if (m_snapShotState == STATE_FLASH) {
                m_snapShotState = STATE_PICTURE_LOADING;
            }
        } else if (t >= STILL_TIME) {
            m_snapShotState = STATE_FLASH;
        }
    }
    // The main loop paints after every pass, so by the next pass this
    // state has been on screen.
    m_canChangeSnapShotState = true;
    return over;
}

}  // namespace game
