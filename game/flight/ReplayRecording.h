#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace game {

// The rings a flight is recorded into and played back from: the hero's
// position every 256 ms and every hit as an event (time, type, payload),
// and the cubic Hermite curve through the points. Kept in memory only.
class ReplayRecording {
  public:
    static constexpr int32_t MAX_REPLAY_POINTS = 256;
    static constexpr int32_t MAX_REPLAY_EVENTS = 128;
    static constexpr int32_t CONTROL_POINT_INTERVAL = 256;
    static constexpr int32_t CONTROL_POINT_INTERVAL_SHIFT = 8;
    // A replay reaches back at most this many points.
    static constexpr int32_t MAX_REPLAY_REACH = 251;
    static constexpr int32_t EVENT_POSITIONS_IN_USE = 118;

    static constexpr int32_t REPLAY_EVENT_LANDING = 1, REPLAY_EVENT_CACTUS = 2,
                             REPLAY_EVENT_COW = 3, REPLAY_EVENT_CAR = 4, REPLAY_EVENT_BARREL = 5,
                             REPLAY_EVENT_PLANE = 6, REPLAY_EVENT_LIGHTNING = 7,
                             REPLAY_EVENT_VULTURE = 8, REPLAY_EVENT_BALLOON = 9,
                             REPLAY_EVENT_TORNADO = 10, REPLAY_EVENT_OILWELL1 = 11,
                             REPLAY_EVENT_BIRD = 12, REPLAY_EVENT_WINDMILL1 = 13,
                             REPLAY_EVENT_WINDMILL2 = 14, REPLAY_EVENT_COWBOY = 15,
                             REPLAY_EVENT_DERRICK = 16, REPLAY_EVENT_OILWELL2 = 17,
                             REPLAY_EVENT_LAUNDRY = 18;
    static constexpr int32_t LANDING_PAYLOAD = 7;
    static constexpr int32_t BARREL_PAYLOAD = 3;

    static constexpr int32_t HERMITE_MATRIX[4][4] = {
        {2, -2, 1, 1}, {-3, 3, -2, -1}, {0, 0, 1, 0}, {1, 0, 0, 0}};

    // The hero on the curve at t ms (0..255) into the segment from point i.
    struct CurvePoint {
        int32_t x = 0, y = 0;    // world units
        int32_t vx = 0, vy = 0;  // velocity
        bool bendsDown = false;  // second derivative of y below 0
    };

    static int32_t getReplayEventSize(int32_t type);

    // Clears both rings for a new shot (point numbers restart at 0).
    void startRecording();
    void storePoint(int32_t number, int32_t x, int32_t y);
    // Counts dt ms of flight and stores the position for every full
    // interval passed, so long frames keep time and points together.
    void recordFlightTime(int32_t dt, int32_t x, int32_t y);
    void ensureReplayEventCapacity();
    void recordEvent(int32_t time, int32_t type, std::span<const int32_t> payload);

    // Ring position of the earliest event later than clock, or -1.
    int32_t findFirstEventAfter(int32_t clock) const;
    int32_t eventValue(int32_t position) const { return m_replayEvents[position & 127]; }
    int32_t eventTime(int32_t position) const { return eventValue(position); }
    int32_t eventType(int32_t position) const { return eventValue(position + 1); }
    int32_t eventPayload(int32_t position, int32_t k) const { return eventValue(position + 2 + k); }
    int32_t nextEvent(int32_t position) const {
        return position + getReplayEventSize(eventType(position)) + 2;
    }

    int32_t pointX(int32_t number) const { return m_replayPointsX[number & 255]; }
    int32_t pointY(int32_t number) const { return m_replayPointsY[number & 255]; }
    CurvePoint interpolate(int32_t segment, int32_t t);

    std::array<int16_t, MAX_REPLAY_POINTS> m_replayPointsX{};
    std::array<int16_t, MAX_REPLAY_POINTS> m_replayPointsY{};
    int32_t m_replayPointCounter = 0;
    int32_t m_currentReplayPoint = 0;
    int32_t m_replayStartPoint = 1;
    int32_t m_replayStartAngle = 0;
    std::array<int32_t, MAX_REPLAY_EVENTS> m_replayEvents{};
    int32_t m_currentReplayEvent = 0;
    int32_t m_firstReplayEvent = 0;

  private:
    // Row vector times the Hermite matrix.
    static std::array<int64_t, 4> weights(const std::array<int64_t, 4>& s);
    static int64_t apply(const std::array<int64_t, 4>& w, const std::array<int64_t, 4>& p);
    std::array<int64_t, 4> controls(int32_t segment, bool vertical) const;
};

}  // namespace game
