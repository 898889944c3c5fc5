/*
 * Records a flight into two rings and turns the stored points back into a smooth path. Point and
 * event numbers keep growing and are masked only on access, so their differences stay meaningful
 * after the rings wrap. Events vary in length and are walked from the oldest by the size their
 * type implies. startRecording must come before the first record of a new flight.
 */
#include "game/flight/ReplayRecording.h"

#include <algorithm>

#include "game/flight/GameObject.h"

namespace game {

namespace {

int32_t speed(int64_t velocity, int32_t cap) {
    return static_cast<int32_t>(std::clamp<int64_t>(velocity, -cap, cap));
}

}  // namespace

// A payload given to recordEvent must have exactly this length, since nextEvent steps by it plus
// two.
int32_t ReplayRecording::getReplayEventSize(int32_t type) {
    switch (type) {
        case REPLAY_EVENT_LANDING:
            return LANDING_PAYLOAD;
        case REPLAY_EVENT_BARREL:
            return BARREL_PAYLOAD;
        case REPLAY_EVENT_LIGHTNING:
        case REPLAY_EVENT_TORNADO:
        case REPLAY_EVENT_OILWELL2:
            return 0;
        default:
            return 1;
    }
}

void ReplayRecording::startRecording() {
    m_replayPointCounter = 0;
    m_currentReplayPoint = 0;
    m_replayStartPoint = 1;
    m_currentReplayEvent = 0;
    m_firstReplayEvent = 0;
    // A zero time marks the end of the events, so clearing one slot empties the ring.
    m_replayEvents[0] = 0;
}

void ReplayRecording::storePoint(int32_t number, int32_t x, int32_t y) {
    m_replayPointsX[number & 255] = static_cast<int16_t>(x);
    m_replayPointsY[number & 255] = static_cast<int16_t>(y);
}

void ReplayRecording::recordFlightTime(int32_t dt, int32_t x, int32_t y) {
    m_replayPointCounter += dt;
    while (m_replayPointCounter > CONTROL_POINT_INTERVAL - 1) {
        m_replayPointCounter -= CONTROL_POINT_INTERVAL;
        storePoint(m_currentReplayPoint, x, y);
        ++m_currentReplayPoint;
        // From point 252 on the start moves along too, staying 250 behind the next number to be
        // written.
        if (m_currentReplayPoint > MAX_REPLAY_REACH) ++m_replayStartPoint;
    }
}

void ReplayRecording::ensureReplayEventCapacity() {
    // The largest event takes 2 + 7 positions and its end mark one more, so 118 in use leaves
    // exactly the 10 needed of 128.
    while (m_currentReplayEvent > m_firstReplayEvent + EVENT_POSITIONS_IN_USE) {
        if (eventValue(m_firstReplayEvent) == 0) {
            m_firstReplayEvent += 1;
        } else {
            m_firstReplayEvent = nextEvent(m_firstReplayEvent);
        }
    }
}

void ReplayRecording::recordEvent(int32_t time, int32_t type, std::span<const int32_t> payload) {
    ensureReplayEventCapacity();
    m_replayEvents[m_currentReplayEvent++ & 127] = time;
    m_replayEvents[m_currentReplayEvent++ & 127] = type;
    for (int32_t value : payload) m_replayEvents[m_currentReplayEvent++ & 127] = value;
    // The end mark is not counted, so the next event overwrites it.
    m_replayEvents[m_currentReplayEvent & 127] = 0;
}

int32_t ReplayRecording::findFirstEventAfter(int32_t clock) const {
    int32_t best = -1;
    int32_t position = m_firstReplayEvent;
    for (int32_t walked = 0; walked < MAX_REPLAY_EVENTS;) {
        const int32_t time = eventTime(position);
        if (time == 0) break;
        // Times need not be in order, so the walk goes on to the end mark; of equal times the
        // older position wins.
        if (time > clock && (best < 0 || time < eventTime(best))) best = position;
        const int32_t next = nextEvent(position);
        walked += next - position;
        position = next;
    }
    return best;
}

std::array<int64_t, 4> ReplayRecording::weights(const std::array<int64_t, 4>& s) {
    std::array<int64_t, 4> w{};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) w[j] += s[k] * HERMITE_MATRIX[k][j];
    }
    return w;
}

int64_t ReplayRecording::apply(const std::array<int64_t, 4>& w, const std::array<int64_t, 4>& p) {
    return w[0] * p[0] + w[1] * p[1] + w[2] * p[2] + w[3] * p[3];
}

std::array<int64_t, 4> ReplayRecording::controls(int32_t i, bool vertical) const {
    auto at = [&](int32_t k) -> int64_t { return vertical ? pointY(k) : pointX(k); };
    // A tangent is half the difference between the neighbours on either side, so segment i needs
    // point i + 2 stored. Segment 0 has no point before it, and the missing one counts as 0.
    const int64_t t0 = i == 0 ? at(i + 1) >> 1 : (at(i + 1) - at(i - 1)) >> 1;
    const int64_t t1 = (at(i + 2) - at(i)) >> 1;
    return {at(i), at(i + 1), t0, t1};
}

ReplayRecording::CurvePoint ReplayRecording::interpolate(int32_t segment, int32_t t) {
    const int64_t u = t;
    // Powers of t / 256 in 16.16 fixed point: t = 128 gives 8192, 16384, 32768 and 65536, that is
    // 1/8, 1/4, 1/2 and 1.
    const auto s = weights({u * u * u >> 8, u * u, u << 8, 65536});
    const auto ds = weights({3 * u * u >> 8, 2 * u, 256, 0});
    const auto dds = weights({6 * u >> 8, 2, 0, 0});
    const auto px = controls(segment, false);
    const auto py = controls(segment, true);
    CurvePoint c;
    c.x = static_cast<int32_t>(apply(s, px) >> 16);
    c.y = static_cast<int32_t>(apply(s, py) >> 16);
    // The derivative comes in 1/65536 world units per ms; a velocity counts
    // 1/512 units per 1/32768 ms, 2^24 to a unit per ms. Points of an older
    // flight left in the ring can bend the curve past any speed a flight
    // reaches, so it is held to the flight's own caps.
    c.vx = speed(apply(ds, px) << 8, GameObject::MAX_VELOCITY_X);
    c.vy = speed(apply(ds, py) << 8, GameObject::MAX_VELOCITY_Y);
    c.bendsDown = apply(dds, py) < 0;
    return c;
}

}  // namespace game
