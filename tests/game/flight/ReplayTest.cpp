#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "game/flight/FlightModel.h"
#include "game/flight/ReplayRecording.h"
#include "tests/game/flight/FlightRig.h"

namespace {

using flighttest::FlightRig;
using flighttest::FlightScript;
using game::FlightModel;
using game::ReplayRecording;

// Frames of 32 ms put every control point at a segment start.
constexpr int32_t kFrame = 32;

// Walks the events from one ring position up to, but not including, another. An event time of 0 is
// the terminator and ends the walk early; passing -1 as the end matches no position, so the walk
// runs to the terminator.
std::vector<int32_t> eventTypes(const ReplayRecording& r, int32_t from, int32_t to) {
    std::vector<int32_t> types;
    for (int32_t p = from; p != to && r.eventTime(p) != 0; p = r.nextEvent(p)) {
        types.push_back(r.eventType(p));
    }
    return types;
}

struct Recorded {
    std::vector<int32_t> events;
    std::vector<int32_t> eventTimes;
    int32_t distance, stunt, landing, total;
    int32_t heroState, heroX, heroY;
    int32_t landingState;
};

Recorded record(FlightRig& rig) {
    const FlightModel& m = rig.model;
    const ReplayRecording& r = m.m_recording;
    Recorded rec{eventTypes(r, r.m_firstReplayEvent, -1),
                 {},
                 m.m_score.m_flightDistance,
                 m.m_score.m_stuntScore,
                 m.m_score.m_landingScore,
                 m.m_score.m_totalScore,
                 m.m_player.m_state,
                 m.m_player.m_x,
                 m.m_player.m_y,
                 -1};
    for (int32_t p = r.m_firstReplayEvent; r.eventTime(p) != 0; p = r.nextEvent(p)) {
        rec.eventTimes.push_back(r.eventTime(p));
        if (r.eventType(p) == ReplayRecording::REPLAY_EVENT_LANDING)
            rec.landingState = r.eventPayload(p, 0);
    }
    return rec;
}

struct Played {
    std::vector<int32_t> events;
    std::vector<int32_t> appliedAt;  // the flight time of the pass that applied each
    int32_t segmentStartsChecked = 0;
    int32_t segmentStartsMissed = 0;
    int32_t stateAtLanding = -1;
};

// Plays the recorded flight back to its end, checking the hero against the
// recorded point at every segment start.
Played play(FlightRig& rig) {
    FlightModel& m = rig.model;
    ReplayRecording& r = m.m_recording;
    Played played;
    m.startGame(true);
    for (int32_t i = 0; i < 10000 && rig.host.replaysFinished == 0; ++i) {
        const int32_t before = r.m_currentReplayEvent;
        const bool flying = m.nextGameState() == FlightModel::GAME_STATE_FLIGHT &&
                            m.gameState() != FlightModel::GAME_STATE_SNAPSHOT;
        rig.pass(kFrame);
        if (r.m_currentReplayEvent != before) {
            for (int32_t type : eventTypes(r, before, r.m_currentReplayEvent)) {
                played.events.push_back(type);
                played.appliedAt.push_back(m.m_flightTime);
                if (type == ReplayRecording::REPLAY_EVENT_LANDING)
                    played.stateAtLanding = m.m_player.m_state;
            }
        }
        if (flying && m.gameState() == FlightModel::GAME_STATE_FLIGHT &&
            r.m_replayPointCounter == 0 && played.stateAtLanding < 0) {
            const int32_t point = r.m_currentReplayPoint;
            if (m.m_player.getX() == r.pointX(point) && m.m_player.getY() == r.pointY(point)) {
                ++played.segmentStartsChecked;
            } else {
                ++played.segmentStartsMissed;
            }
        }
    }
    return played;
}

TEST(Replays, PlaybackFollowsTheRecordingAndChangesNoScore) {
    for (const FlightScript& script :
         {FlightScript{10, 10, 0, 0, 40, 60}, FlightScript{5, 5, 0, 0, 0, 0},
          FlightScript{9, 9, 0, 0, 5, 60}}) {
        SCOPED_TRACE(testing::Message() << "mission " << script.mission);
        FlightRig rig;
        rig.fly(script, kFrame);
        ASSERT_EQ(1, rig.host.finished);
        const Recorded rec = record(rig);
        ASSERT_GE(rec.events.size(), 2u);
        ASSERT_NE(-1, rec.landingState);
        rig.sound.log.clear();
        const Played played = play(rig);
        EXPECT_EQ(1, rig.host.replaysFinished);
        EXPECT_EQ(1, rig.host.finished);
        EXPECT_EQ(rec.events, played.events);
        EXPECT_EQ(rec.eventTimes, played.appliedAt);
        EXPECT_GT(played.segmentStartsChecked, 20);
        EXPECT_EQ(0, played.segmentStartsMissed);
        EXPECT_EQ(rec.landingState, played.stateAtLanding);
        EXPECT_EQ(rec.heroState, rig.model.m_player.m_state);
        EXPECT_EQ(rec.heroX, rig.model.m_player.m_x);
        EXPECT_EQ(rec.heroY, rig.model.m_player.m_y);
        EXPECT_EQ(rec.distance, rig.model.m_score.m_flightDistance);
        EXPECT_EQ(rec.stunt, rig.model.m_score.m_stuntScore);
        EXPECT_EQ(rec.landing, rig.model.m_score.m_landingScore);
        EXPECT_EQ(rec.total, rig.model.m_score.m_totalScore);
        EXPECT_EQ("music 106 -1", rig.sound.log.back());
    }
}

TEST(Replays, AFlightLongerThanTheRingReplaysItsLastStretch) {
    FlightRig rig;
    rig.startMission(5, 5);
    rig.model.m_startAngle = 32768;
    rig.model.m_startAngleDirection = 0;
    rig.pressAction();
    rig.pass(kFrame);
    rig.pass(kFrame);
    ASSERT_EQ(FlightModel::GAME_STATE_FLIGHT, rig.model.gameState());
    // High above the level, he falls for about 80 s.
    rig.model.m_obstacles.clear();
    rig.model.m_landings.clear();
    rig.model.m_player.m_y = 12000 << 9;
    for (int32_t i = 0; i < 5000 && rig.host.finished == 0; ++i) rig.pass(kFrame);
    ASSERT_EQ(1, rig.host.finished);
    const ReplayRecording& r = rig.model.m_recording;
    const int32_t lastPoint = r.m_currentReplayPoint;
    ASSERT_GT(lastPoint, 300);
    EXPECT_EQ(lastPoint - ReplayRecording::MAX_REPLAY_REACH + 1, r.m_replayStartPoint);
    const Recorded rec = record(rig);

    rig.model.startGame(true);
    EXPECT_EQ((r.m_replayStartPoint - 1) * 256, rig.model.m_flightTime);
    EXPECT_EQ(r.m_replayStartPoint & 255, r.m_currentReplayPoint);
    const Played played = play(rig);
    EXPECT_EQ(rec.events, played.events);
    EXPECT_EQ(0, played.segmentStartsMissed);
    EXPECT_GT(played.segmentStartsChecked, 200);
    EXPECT_EQ(rec.heroX, rig.model.m_player.m_x);
}

// What the player sees at one moment of the flight clock, in screen pixels.
struct View {
    int32_t cameraX, cameraY;
    struct Object {
        bool live;  // takes part and is drawn
        int32_t x, y, width, height;
    };
    std::vector<Object> objects;  // the obstacles, then the landings
};

View viewOf(const FlightModel& m) {
    View v{m.m_screenX, m.m_screenY, {}};
    for (const auto* list : {&m.m_obstacles, &m.m_landings}) {
        for (const game::GameObject& o : *list) {
            v.objects.push_back({o.m_active && o.m_type != game::GameObject::TYPE_NONE,
                                 o.getScreenX(), o.getScreenY(), o.m_width, o.m_height});
        }
    }
    return v;
}

bool onScreen(const FlightModel& m, const View& v, const View::Object& o) {
    return o.x + o.width / 2 > v.cameraX && o.x - o.width / 2 < v.cameraX + m.screenWidth() &&
           o.y + o.height / 2 > v.cameraY && o.y - o.height / 2 < v.cameraY + m.screenHeight();
}

bool moving(const FlightModel& m) {
    return m.gameState() == FlightModel::GAME_STATE_FLIGHT ||
           m.gameState() == FlightModel::GAME_STATE_LANDING;
}

int32_t percentile(std::vector<int32_t> values, int32_t percent) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[(values.size() - 1) * percent / 100];
}

// The replay of every scripted mission, frame by frame against the flight at
// the same flight time: the camera, which looks ahead by the hero's speed,
// and the objects on screen not hit yet. Most frames agree within a few
// pixels. Some differ more: the curve rounds the corners of the path at hits,
// its points are whole world units (4.5 px) taken on the frame that ends each
// 256 ms, and an object that enters the live window a pass apart is one pass
// of its own motion apart.
TEST(Replays, TheReplayShowsWhatTheFlightShowed) {
    constexpr int32_t kFewPixels = 8;
    for (const FlightScript& script : flighttest::missionScripts()) {
        SCOPED_TRACE(testing::Message() << "mission " << script.mission);
        FlightRig rig;
        FlightModel& m = rig.model;
        std::map<int32_t, View> flown;
        rig.fly(script, 33, 4000, [&] {
            if (moving(m)) flown[m.m_flightTime] = viewOf(m);
        });
        ASSERT_EQ(1, rig.host.finished);
        const game::GameObject hero = m.m_player;

        m.startGame(true);
        std::vector<int32_t> camera, objects;
        for (int32_t p = 0; p < 4000 && rig.host.replaysFinished == 0; ++p) {
            rig.pass(33);
            if (!moving(m)) continue;
            const auto at = flown.find(m.m_flightTime);
            if (at == flown.end()) continue;
            const View& f = at->second;
            const View r = viewOf(m);
            ASSERT_EQ(f.objects.size(), r.objects.size());
            // The replay's bars let its camera go below the ground.
            camera.push_back(std::max(std::abs(r.cameraX - f.cameraX),
                                      std::abs(std::max(r.cameraY, 0) - f.cameraY)));
            int32_t worst = 0;
            for (size_t i = 0; i < f.objects.size(); ++i) {
                if (!f.objects[i].live || !onScreen(m, f, f.objects[i])) continue;
                worst = std::max({worst, std::abs(r.objects[i].x - f.objects[i].x),
                                  std::abs(r.objects[i].y - f.objects[i].y)});
            }
            objects.push_back(worst);
            flown.erase(at);
        }
        EXPECT_EQ(1, rig.host.replaysFinished);
        EXPECT_TRUE(flown.empty()) << flown.size() << " frames of the flight not replayed";
        EXPECT_LE(percentile(camera, 50), kFewPixels);
        EXPECT_LE(percentile(camera, 90), 20);
        EXPECT_LE(percentile(objects, 50), kFewPixels);
        EXPECT_LE(percentile(objects, 90), 16);
        // The hero ends where the flight left him.
        EXPECT_EQ(hero.m_state, m.m_player.m_state);
        EXPECT_NEAR(hero.getScreenX(), m.m_player.getScreenX(), kFewPixels);
        EXPECT_NEAR(hero.getScreenY(), m.m_player.getScreenY(), kFewPixels);
    }
}

// The level at one moment: both lists and their live windows.
struct Scene {
    std::array<std::vector<game::GameObject>, 2> objects;
    std::array<int32_t, 2> first, firstInvisible;
};

Scene sceneOf(const FlightModel& m) {
    return {{m.m_obstacles, m.m_landings},
            {m.m_firstVisibleObstacle, m.m_firstVisibleLanding},
            {m.m_firstInvisibleObstacle, m.m_firstInvisibleLanding}};
}

// The distance from the hero to the bird of the first BIRD event between two
// ring positions, in pixels.
std::optional<int32_t> birdDistance(const FlightModel& m, int32_t from, int32_t to) {
    const ReplayRecording& r = m.m_recording;
    for (int32_t p = from; p != to && r.eventTime(p) != 0; p = r.nextEvent(p)) {
        if (r.eventType(p) != ReplayRecording::REPLAY_EVENT_BIRD) continue;
        const game::GameObject& bird = m.m_obstacles.at(static_cast<size_t>(r.eventPayload(p, 0)));
        return static_cast<int32_t>(std::hypot(bird.getScreenX() - m.m_player.getScreenX(),
                                               bird.getScreenY() - m.m_player.getScreenY()));
    }
    return std::nullopt;
}

// A long aim: birds, planes and cars move on while the cannon sweeps for 150
// passes (about five seconds). The replay starts from the level as the shot
// left it: at every replayed pass each object that was live at the shot and
// is not hit yet stands exactly where it stood at that moment of the flight,
// and the bird the hero hits is about as close to him when its event fires.
// (An object that comes into the live window later may come in a pass apart:
// the replay's camera follows the curve, not the flight's own path.)
TEST(Replays, AfterALongAimTheReplayMeetsTheObstaclesWhereTheFlightDid) {
    for (int32_t mission : {3, 5, 12}) {
        SCOPED_TRACE(testing::Message() << "mission " << mission);
        FlightRig rig;
        FlightModel& m = rig.model;
        ReplayRecording& r = m.m_recording;
        std::map<int32_t, Scene> flown;  // by flight time
        std::optional<Scene> atShot;
        std::optional<int32_t> flownBird;
        int32_t recorded = 0;
        rig.fly(FlightScript{mission, mission, 150, 0, 0, 0}, 33, 4000, [&] {
            if (m.gameState() == FlightModel::GAME_STATE_SHOOT_ANGLE &&
                m.nextGameState() == FlightModel::GAME_STATE_FLIGHT) {
                atShot = sceneOf(m);
            }
            if (!flownBird) flownBird = birdDistance(m, recorded, r.m_currentReplayEvent);
            recorded = r.m_currentReplayEvent;
            if (moving(m)) flown[m.m_flightTime] = sceneOf(m);
        });
        ASSERT_EQ(1, rig.host.finished);
        ASSERT_TRUE(atShot);
        ASSERT_TRUE(flownBird) << "no bird was hit";

        m.startGame(true);
        std::optional<int32_t> replayedBird;
        int32_t compared = 0, misplaced = 0;
        for (int32_t p = 0; p < 4000 && rig.host.replaysFinished == 0; ++p) {
            const int32_t before = r.m_currentReplayEvent;
            rig.pass(33);
            if (!replayedBird) replayedBird = birdDistance(m, before, r.m_currentReplayEvent);
            const auto at = flown.find(m.m_flightTime);
            if (!moving(m) || at == flown.end()) continue;
            const Scene& f = at->second;
            const Scene now = sceneOf(m);
            for (int32_t list = 0; list < 2; ++list) {
                ASSERT_EQ(f.objects[list].size(), now.objects[list].size());
                const int32_t from = std::max(f.first[list], now.first[list]);
                const int32_t to = std::min({f.firstInvisible[list], now.firstInvisible[list],
                                             atShot->firstInvisible[list]});
                for (int32_t i = from; i < to; ++i) {
                    const game::GameObject& flownObject = f.objects[list][size_t(i)];
                    const game::GameObject& o = now.objects[list][size_t(i)];
                    if (!flownObject.m_active || o.m_type == game::GameObject::TYPE_BACK_BUILDING) {
                        continue;
                    }
                    ++compared;
                    if (!o.m_active || o.m_x != flownObject.m_x || o.m_y != flownObject.m_y) {
                        ++misplaced;
                    }
                }
            }
        }
        EXPECT_EQ(1, rig.host.replaysFinished);
        EXPECT_GT(compared, 1000);
        EXPECT_EQ(0, misplaced) << "of " << compared;
        ASSERT_TRUE(replayedBird);
        EXPECT_NEAR(*flownBird, *replayedBird, 20);
    }
}

TEST(ReplayRecording, EventSizes) {
    struct Case {
        int32_t type, size;
    };
    for (const Case& c : {Case{ReplayRecording::REPLAY_EVENT_LANDING, 7},
                          Case{ReplayRecording::REPLAY_EVENT_BARREL, 3},
                          Case{ReplayRecording::REPLAY_EVENT_LIGHTNING, 0},
                          Case{ReplayRecording::REPLAY_EVENT_TORNADO, 0},
                          Case{ReplayRecording::REPLAY_EVENT_OILWELL2, 0},
                          Case{ReplayRecording::REPLAY_EVENT_COW, 1},
                          Case{ReplayRecording::REPLAY_EVENT_LAUNDRY, 1}, Case{999, 1}}) {
        EXPECT_EQ(c.size, ReplayRecording::getReplayEventSize(c.type)) << c.type;
    }
}

TEST(ReplayRecording, OldestEventsMakeRoomAndStartSkipsTheEarlierOnes) {
    ReplayRecording r;
    r.startRecording();
    // Forty bird events of three positions each: 120 positions.
    for (int32_t k = 1; k <= 40; ++k) {
        const int32_t index[] = {k};
        r.recordEvent(100 * k, ReplayRecording::REPLAY_EVENT_BIRD, index);
    }
    // Before the 40th only 117 positions were in use; it dropped nothing.
    EXPECT_EQ(0, r.m_firstReplayEvent);
    const int32_t landing[] = {4, 1, 2, 3, 4, 5, 6};
    r.recordEvent(4100, ReplayRecording::REPLAY_EVENT_LANDING, landing);
    EXPECT_EQ(3, r.m_firstReplayEvent);
    EXPECT_EQ(200, r.eventTime(r.m_firstReplayEvent));
    // The terminator follows the last event.
    EXPECT_EQ(0, r.eventValue(r.m_currentReplayEvent));
    EXPECT_EQ(4100, r.eventTime(r.findFirstEventAfter(4000)));
    EXPECT_EQ(1000, r.eventTime(r.findFirstEventAfter(950)));
    EXPECT_EQ(200, r.eventTime(r.findFirstEventAfter(0)));
    EXPECT_EQ(-1, r.findFirstEventAfter(4100));
    EXPECT_EQ(6, r.eventPayload(r.findFirstEventAfter(4000), 6));
}

TEST(ReplayRecording, LongFramesStoreEveryIntervalTheyCross) {
    ReplayRecording r;
    r.startRecording();
    r.m_currentReplayPoint = 2;
    // 600 ms is 2 * 256 + 88, so points 2 and 3 both receive the position (10, 20), the index
    // moves on to 4 and 88 ms stay in the counter.
    r.recordFlightTime(600, 10, 20);
    EXPECT_EQ(4, r.m_currentReplayPoint);
    EXPECT_EQ(88, r.m_replayPointCounter);
    EXPECT_EQ(10, r.pointX(3));
    EXPECT_EQ(20, r.pointY(2));
}

TEST(ReplayRecording, CurvePassesThroughItsPoints) {
    ReplayRecording r;
    const int32_t xs[] = {0, 10, 30, 60, 100};
    for (int32_t k = 0; k < 5; ++k) r.storePoint(k, xs[k], 50 - k);
    // Only segments 1 and 2 have a neighbour on both sides: the tangents at points i and i + 1
    // need points i - 1 to i + 2, and the last stored point is 4.
    for (int32_t i = 1; i <= 2; ++i) {
        const auto start = r.interpolate(i, 0);
        EXPECT_EQ(xs[i], start.x);
        EXPECT_EQ(50 - i, start.y);
    }
    // Half way along the segment from 10 to 30 with tangents 15 and 25:
    // (32768 x 10 + 32768 x 30 + 8192 x 15 - 8192 x 25) >> 16.
    const auto mid = r.interpolate(1, 128);
    // The sum is 1228800, or 18.75 after the division; the shift drops the fraction.
    EXPECT_EQ(18, mid.x);
    EXPECT_GT(mid.vx, 0);
    EXPECT_LT(mid.vy, 0);
}

// A hero 10 units further on and 4 lower every 256 ms moves at
// 10 x 512 x 32768 / 256 and -4 x 512 x 32768 / 256, the flight's velocity
// unit, wherever he is on the curve.
TEST(ReplayRecording, CurveSpeedIsAFlightVelocity) {
    ReplayRecording r;
    for (int32_t k = 0; k < 6; ++k) r.storePoint(k, 100 + 10 * k, 500 - 4 * k);
    for (int32_t i = 1; i <= 3; ++i) {
        for (int32_t t : {0, 100, 255}) {
            const auto c = r.interpolate(i, t);
            EXPECT_EQ(655360, c.vx) << i << " " << t;
            EXPECT_EQ(-262144, c.vy) << i << " " << t;
        }
    }
    // A point left far away by another flight bends the curve no faster
    // than the flight can go.
    r.storePoint(6, 30000, -30000);
    const auto bent = r.interpolate(4, 200);
    EXPECT_EQ(game::GameObject::MAX_VELOCITY_X, bent.vx);
    EXPECT_EQ(-game::GameObject::MAX_VELOCITY_Y, bent.vy);
}

// A landing just short of two barrels: the slide kicks them, and the replay
// kicks them on the passes the flight did, not a pass later.
TEST(Replays, SlideKicksReplayOnThePassesTheyWereRecorded) {
    FlightRig rig;
    FlightModel& m = rig.model;
    rig.startMission(5, 5);
    rig.pressAction();
    rig.pass(kFrame);
    rig.pass(kFrame);
    ASSERT_EQ(FlightModel::GAME_STATE_FLIGHT, m.gameState());
    m.m_obstacles.clear();
    m.m_landings.clear();
    for (int32_t x : {1150, 1220}) {
        game::GameObject barrel(game::GameObject::TYPE_BARREL);
        barrel.m_width = barrel.m_height = 30;
        barrel.setScreenPosition(x, 22);
        m.m_landings.push_back(barrel);
    }
    m.m_firstVisibleLanding = m.m_firstInvisibleLanding = 0;
    rig.flyAt(1000, 50, 2000000, -300000);
    for (int32_t i = 0; i < 500 && rig.host.finished == 0; ++i) rig.pass(kFrame);
    ASSERT_EQ(1, rig.host.finished);
    const Recorded rec = record(rig);
    ASSERT_EQ((std::vector<int32_t>{ReplayRecording::REPLAY_EVENT_LANDING,
                                    ReplayRecording::REPLAY_EVENT_BARREL,
                                    ReplayRecording::REPLAY_EVENT_BARREL}),
              rec.events);
    ASSERT_LT(rec.eventTimes[0], rec.eventTimes[1]);

    const Played played = play(rig);
    EXPECT_EQ(rec.events, played.events);
    EXPECT_EQ(rec.eventTimes, played.appliedAt);
}

// A kicked barrel: in the air its LANDING event (same time, just before)
// carries the hero; in the slide there is none and the kick is repeated.
TEST(Replays, BarrelKicksReplayAsTheyWereFlown) {
    struct Case {
        bool inTheSlide;
        int32_t heroState, heroVx;
    };
    for (const Case& c : {Case{false, FlightModel::PLAYER_STATE_FALLING, 600000},
                          Case{true, FlightModel::PLAYER_STATE_FALLING, 300000}}) {
        FlightRig rig;
        rig.startMission(5, 5);
        FlightModel& m = rig.model;
        ReplayRecording& r = m.m_recording;
        r.startRecording();
        for (int32_t k = 0; k < ReplayRecording::MAX_REPLAY_POINTS; ++k) r.storePoint(k, 2000, 40);
        const int32_t landingTime = 300;
        const int32_t kickTime = c.inTheSlide ? 600 : landingTime;
        const int32_t state =
            c.inTheSlide ? FlightModel::PLAYER_STATE_CRASHED : FlightModel::PLAYER_STATE_FALLING;
        const int32_t landing[] = {state, 2000 << 9, 40 << 9, 600000, 0, 0, 0};
        r.recordEvent(landingTime, ReplayRecording::REPLAY_EVENT_LANDING, landing);
        const int32_t barrel[] = {0, 1000, 2000};
        r.recordEvent(kickTime, ReplayRecording::REPLAY_EVENT_BARREL, barrel);
        m.startGame(true);
        while (r.m_currentReplayEvent >= 0 && r.eventTime(r.m_currentReplayEvent) != 0) {
            rig.pass(20);
        }
        EXPECT_EQ(c.heroState, m.m_player.m_state) << c.inTheSlide;
        // The slide's friction is not in the payload: vx stands until the kick halves it.
        EXPECT_EQ(c.heroVx, m.m_player.m_velocityX) << c.inTheSlide;
        EXPECT_EQ(1000, m.m_landings[0].m_velocityX);
        EXPECT_FALSE(m.m_landings[0].m_active);
        EXPECT_EQ(FlightModel::GAME_STATE_LANDING, m.nextGameState());
    }
}

}  // namespace
