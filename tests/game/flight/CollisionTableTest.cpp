/*
 * Checks what happens when the hero meets each kind of object, by putting the two at chosen
 * places, running one pass of the flight model and reading the results. A table gives the
 * positions and the expected points, events, state and sound, and one helper plays a row in
 * flight, in the slide after landing or in a replay. The three table tests differ in which kinds
 * may still have an effect. The remaining tests cover conditions that the table holds fixed, such
 * as flapping, the spray's phase, the frame time, ground contact and lightning.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/flight/FlightModel.h"
#include "tests/game/flight/FlightRig.h"
#include "toolkit/DataStorage.h"

namespace {

using flighttest::FlightRig;
using game::FlightModel;
using game::GameObject;
using game::ReplayRecording;

// Has two uses in the table: as a snapshot it demands that no photo is taken, while as a hero
// state it means that the state is not checked.
constexpr int32_t kNone = -1;
// Converted to world units this is 3000 * 57 / 256 = 667, with the fraction dropped. Converted
// back it can be a few pixels off, so the hero is placed from the object's own screen x and not
// from this constant.
constexpr int32_t kSx = 3000;  // screen x of every object's centre

// One object of a kind, and where the hero's centre must be to meet it,
// relative to the object's centre (screen pixels, y up).
struct Row {
    const char* name;
    int32_t type;
    // Chooses the model's list that the object goes into, landings or obstacles.
    bool landingList;
    int32_t width, height, altitude;  // size in pixels, altitude in world units
    int32_t heroDx, heroDy;
    int32_t mission;         // the selected mission
    // Holds for the mission in this row only, so a row whose hit accomplishes something names the
    // fitting mission.
    bool completes;          // the hit accomplishes it
    int32_t stunt, landing;  // points at combo x1
    int32_t snapshot;        // snapshot kind or none
    // In the order of recording. A landing gives two entries, the general landing event and then
    // the one for the kind.
    std::vector<int32_t> events;
    int32_t nextState;
    // Null means that the pass must make no sound at all.
    const char* sound;
    int32_t heroState;  // after the hit, or none
};

// Built on the first call and kept for the whole run, so the references that the tests take stay
// valid. The oil well and the windmill have two rows each, since the place where the hero meets
// them decides between a landing and a stunt. The last three rows are kinds that must have no
// effect.
const std::vector<Row>& rows() {
    // clang-format off
    static const std::vector<Row> table = {
        {"bird", GameObject::TYPE_BIRD, false, 48, 40, 60, 0, 0, 0, false, 100, 0, kNone,
         {ReplayRecording::REPLAY_EVENT_BIRD}, FlightModel::GAME_STATE_FLIGHT, "fx 116", kNone},
        {"plane", GameObject::TYPE_PLANE, false, 176, 88, 60, 0, 0, 4, false, 800, 0,
         FlightModel::SNAPSHOT_TYPE_PLANE, {ReplayRecording::REPLAY_EVENT_PLANE},
         FlightModel::GAME_STATE_SNAPSHOT, "fx 116", kNone},
        {"thundercloud", GameObject::TYPE_THUNDERCLOUD, false, 224, 112, 60, -149, -112, 0,
         false, 0, 0, kNone, {}, FlightModel::GAME_STATE_FLIGHT, nullptr, kNone},
        {"vulture", GameObject::TYPE_VULTURE, false, 170, 96, 60, 0, 0, 2, true, 600, 0,
         FlightModel::SNAPSHOT_TYPE_VULTURE, {ReplayRecording::REPLAY_EVENT_VULTURE},
         FlightModel::GAME_STATE_SNAPSHOT, "fx 116", kNone},
        {"balloon", GameObject::TYPE_BALLOON, false, 140, 170, 60, 0, -134, 9, true, 1000, 0,
         FlightModel::SNAPSHOT_TYPE_BALLOON, {ReplayRecording::REPLAY_EVENT_BALLOON},
         FlightModel::GAME_STATE_SNAPSHOT, "fx 116", kNone},
        {"tornado", GameObject::TYPE_TORNADO, false, 140, 260, 60, 0, 0, 6, true, 900, 0,
         FlightModel::SNAPSHOT_TYPE_TORNADO, {ReplayRecording::REPLAY_EVENT_TORNADO},
         FlightModel::GAME_STATE_SNAPSHOT, "fx 116", kNone},
        {"oil-well top", GameObject::TYPE_OILWELL, false, 141, 375, 5, -35, 187, 3, false, 0, 350,
         kNone, {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_OILWELL1},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_LEG_CRASHED},
        {"oil spray", GameObject::TYPE_OILWELL, false, 141, 375, 5, 0, 407, 3, true, 700, 0,
         FlightModel::SNAPSHOT_TYPE_OILWELL, {ReplayRecording::REPLAY_EVENT_OILWELL2},
         FlightModel::GAME_STATE_SNAPSHOT, "fx 116", kNone},
        {"laundry", GameObject::TYPE_LAUNDRY, false, 255, 105, 5, 0, 35, 1, true, 500, 0,
         FlightModel::SNAPSHOT_TYPE_LAUNDRY, {ReplayRecording::REPLAY_EVENT_LAUNDRY},
         FlightModel::GAME_STATE_SNAPSHOT, "fx 116", kNone},
        {"windmill top", GameObject::TYPE_WINDMILL, true, 87, 280, 5, -11, 116, 0, false, 0, 250,
         kNone, {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_WINDMILL1},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_LEG_CRASHED},
        {"windmill blades", GameObject::TYPE_WINDMILL, true, 87, 280, 5, -50, 281, 0, false, 500,
         0, kNone, {ReplayRecording::REPLAY_EVENT_WINDMILL2}, FlightModel::GAME_STATE_FLIGHT,
         "fx 116", kNone},
        {"derrick", GameObject::TYPE_DERRICK, true, 318, 210, 5, 26, 35, 7, true, 0, 600, kNone,
         {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_DERRICK},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_CRASHED},
        {"cowboy", GameObject::TYPE_COWBOY, true, 72, 112, 5, -11, 56, 10, true, 0, 800, kNone,
         {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_COWBOY},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_CRASHED},
        {"cactus", GameObject::TYPE_CACTUS, true, 96, 160, 5, -11, 66, 8, true, 0, 700, kNone,
         {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_CACTUS},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_SIT_CRASHED},
        {"cow", GameObject::TYPE_COW, true, 140, 96, 5, -17, 48, 11, true, 0, 900, kNone,
         {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_COW},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_ASS_CRASHED},
        {"barrel", GameObject::TYPE_BARREL, true, 44, 36, 20, 0, 0, 0, false, 0, 100, kNone,
         {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_BARREL},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_FALLING},
        {"car", GameObject::TYPE_CAR, true, 160, 72, 5, -16, 36, 5, true, 0, 500, kNone,
         {ReplayRecording::REPLAY_EVENT_LANDING, ReplayRecording::REPLAY_EVENT_CAR},
         FlightModel::GAME_STATE_LANDING, "fx 115", FlightModel::PLAYER_STATE_CRASHED},
        {"cloud", GameObject::TYPE_CLOUD, false, 192, 96, 60, 0, 0, 0, false, 0, 0, kNone, {},
         FlightModel::GAME_STATE_FLIGHT, nullptr, kNone},
        {"house", GameObject::TYPE_HOUSE, true, 180, 140, 5, 0, 70, 0, false, 0, 0, kNone, {},
         FlightModel::GAME_STATE_FLIGHT, nullptr, kNone},
        {"placeholder", GameObject::TYPE_NONE, false, 120, 90, 60, 0, 0, 0, false, 0, 0, kNone,
         {}, FlightModel::GAME_STATE_FLIGHT, nullptr, kNone},
    };
    // clang-format on
    return table;
}

// The situation in which the pass runs: in the air, sliding after a landing, or playing back a
// recording.
enum class Phase { Flight, Slide, Replay };

// The values are copied out of the rig after the pass. The initializer in hit() is positional, so
// a new field must be added at the same place in both.
struct Outcome {
    int32_t stunt, landing;
    bool completed, objectActive, thunder;
    std::vector<int32_t> events;
    int32_t nextState, heroState;
    std::vector<std::string> sounds;
    int32_t snapshot;
};

// Puts one object and the hero at their places and runs one 33 ms pass.
Outcome hit(FlightRig& rig, const Row& row, Phase phase) {
    rig.startMission(row.mission, 0);
    FlightModel& m = rig.model;
    GameObject o(row.type);
    o.m_width = row.width;
    o.m_height = row.height;
    o.setPosition(kSx * 57 / 256, row.altitude);
    o.m_animationCounter = 967;  // the spray phase after this pass's 33 ms
    m.m_obstacles.clear();
    m.m_landings.clear();
    (row.landingList ? m.m_landings : m.m_obstacles).push_back(o);
    // The list holds a copy of the object. The local one keeps its starting position, but what the
    // pass changes shows only in the list.
    const int32_t sy = o.getScreenY();
    rig.flyAt(o.getScreenX() + row.heroDx, sy + row.heroDy, 1, 0);
    m.m_recording.startRecording();
    // Any time above 0 will do for the events, because the reading loop below takes an event time
    // of 0 as the end of the list.
    m.m_flightTime = 5000;
    if (phase == Phase::Slide) {
        // Set after flyAt, so that the slide's states are the ones the pass starts from.
        m.setState(FlightModel::GAME_STATE_LANDING);
        m.m_player.m_state = FlightModel::PLAYER_STATE_CRASHED;
        m.m_landingTime = 3000;
    }
    if (phase == Phase::Replay) {
        m.m_replay = true;
        // Every point of the recording is the hero's present place. Playback therefore keeps him
        // on the object, and a missing hit cannot come from his having moved away.
        for (int32_t k = 0; k < ReplayRecording::MAX_REPLAY_POINTS; ++k) {
            m.m_recording.storePoint(k, m.m_player.getX(), m.m_player.getY());
        }
        m.m_recording.m_currentReplayPoint = 1;
        m.m_recording.m_currentReplayEvent = -1;
    }
    // Drops the sounds of the setup, so that the log holds those of the one pass only.
    rig.sound.log.clear();
    m.m_snapShot.m_snapShotState = -1;
    rig.pass(33);

    // The object's flag and the events are placeholders here and are filled in below. The snapshot
    // kind is read only if the pass asked for the snapshot state, as the field could otherwise
    // hold an older value.
    Outcome out{m.m_score.m_stuntScore,
                m.m_score.m_landingScore,
                m.m_missionCompleted,
                false,
                m.m_thunderActive,
                {},
                m.nextGameState(),
                m.m_player.m_state,
                rig.sound.log,
                m.nextGameState() == FlightModel::GAME_STATE_SNAPSHOT
                    ? m.m_snapShot.m_currentSnapShot
                    : kNone};
    const auto& list = row.landingList ? m.m_landings : m.m_obstacles;
    // An object that the pass removed from its list counts as inactive too.
    out.objectActive = !list.empty() && list[0].m_active;
    // In a replay the recording is the input, so its events say nothing about the hit and are left
    // empty.
    if (phase != Phase::Replay) {
        for (int32_t p = 0; m.m_recording.eventTime(p) != 0; p = m.m_recording.nextEvent(p)) {
            out.events.push_back(m.m_recording.eventType(p));
        }
    }
    return out;
}

TEST(CollisionTable, EveryKindInFlight) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // A new rig for each row keeps points and combo from carrying over, so the table can give
        // the points at combo x1.
        FlightRig rig;
        const Outcome out = hit(rig, row, Phase::Flight);
        EXPECT_EQ(row.stunt, out.stunt);
        EXPECT_EQ(row.landing, out.landing);
        EXPECT_EQ(row.completes, out.completed);
        EXPECT_EQ(row.events, out.events);
        EXPECT_EQ(row.nextState, out.nextState);
        EXPECT_EQ(row.snapshot, out.snapshot);
        // Compares the whole log, so an additional sound fails as well as a missing one.
        EXPECT_EQ(row.sound ? std::vector<std::string>{row.sound} : std::vector<std::string>{},
                  out.sounds);
        if (row.heroState != kNone) {
            EXPECT_EQ(row.heroState, out.heroState);
        }
        EXPECT_EQ(row.type == GameObject::TYPE_THUNDERCLOUD, out.thunder);
        // The spray leaves its well standing; every other hit ends the object's part.
        const bool hits = !row.events.empty() || row.type == GameObject::TYPE_THUNDERCLOUD;
        // The well has two outcomes. Its spray row has 700 stunt points and must leave it active,
        // while its top row has 0 and must end it. The thundercloud records no event, so it is
        // named as a hit separately above.
        EXPECT_EQ(!hits || (row.type == GameObject::TYPE_OILWELL && row.stunt > 0),
                  out.objectActive);
    }
}

// Every row runs with the hero already down. Kinds other than the two must give no points and no
// events, even though he is exactly where he would meet them in the air.
TEST(CollisionTable, OnlyBarrelsAndCowboysWhileSliding) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        FlightRig rig;
        const Outcome out = hit(rig, row, Phase::Slide);
        const bool tested =
            row.type == GameObject::TYPE_BARREL || row.type == GameObject::TYPE_COWBOY;
        EXPECT_EQ(tested ? row.landing : 0, out.landing);
        EXPECT_EQ(0, out.stunt);
        // The barrel kick in the slide leaves the landing as it was recorded.
        if (row.type == GameObject::TYPE_BARREL) {
            // In flight the barrel records a landing and then the barrel; here the second event
            // stands alone. The cowboy, in contrast, records both again.
            EXPECT_EQ(std::vector<int32_t>{ReplayRecording::REPLAY_EVENT_BARREL}, out.events);
        } else if (tested) {
            EXPECT_EQ(row.events, out.events);
        } else {
            EXPECT_TRUE(out.events.empty());
        }
    }
}

// The hero meets the same objects as in flight, but playing a recording must not score a second
// time. The thundercloud alone still reacts, and it is used up as in flight.
TEST(CollisionTable, OnlyThundercloudsInAReplay) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        FlightRig rig;
        const Outcome out = hit(rig, row, Phase::Replay);
        EXPECT_EQ(0, out.stunt);
        EXPECT_EQ(0, out.landing);
        EXPECT_EQ(row.type == GameObject::TYPE_THUNDERCLOUD, out.thunder);
        EXPECT_EQ(FlightModel::GAME_STATE_FLIGHT, out.nextState);
        EXPECT_EQ(row.type != GameObject::TYPE_THUNDERCLOUD, out.objectActive);
    }
}

// A photographed stunt met in the pass that the hero touches the ground: the
// points count and the kind is marked, but the landing asked for first stays,
// so the flight ends.
TEST(CollisionTable, APhotoInTheGroundContactPassLeavesTheLanding) {
    constexpr int32_t kHeroScreenY = 44;  // altitude 9, below the contact altitude
    for (const Row& row : rows()) {
        // The laundry line needs a falling hero, and the ground contact has
        // already crashed him.
        if (row.snapshot == kNone || row.type == GameObject::TYPE_LAUNDRY) continue;
        // The plane, the vulture, the balloon, the tornado and the oil spray get this far.
        SCOPED_TRACE(row.name);
        FlightRig rig;
        rig.startMission(row.mission, 0);
        FlightModel& m = rig.model;
        GameObject o(row.type);
        o.m_width = row.width;
        o.m_height = row.height;
        // Here the hero's height is fixed and the object is moved to suit it, the reverse of
        // hit(). The balloon goes to 44 + 134 = 178, and the oil well to 44 - 407 = -363, below
        // the ground. That does no harm, as only the distance between the two matters.
        o.setScreenPosition(kSx, kHeroScreenY - row.heroDy);
        o.m_animationCounter = 967;
        m.m_obstacles = {o};
        m.m_landings.clear();
        rig.flyAt(o.getScreenX() + row.heroDx, kHeroScreenY, 1, 0);
        rig.pass(33);
        EXPECT_EQ(row.stunt, m.m_score.m_stuntScore);
        EXPECT_TRUE(m.m_portfolioStuntsCollected[row.snapshot]);
        // The row itself expects the snapshot state; the landing has to win over it.
        EXPECT_EQ(FlightModel::GAME_STATE_LANDING, m.nextGameState());
        // The limit of 300 passes, 9.9 s of flight, keeps a flight that never ends from hanging
        // the test.
        for (int32_t p = 0; p < 300 && rig.host.finished == 0; ++p) rig.pass(33);
        EXPECT_EQ(1, rig.host.finished);
    }
}

// The only obstacle of a started mission, its centre at screen x kSx; the
// hero flies at the given offset from it.
GameObject& alone(FlightRig& rig, int32_t mission, int32_t type, int32_t width, int32_t height,
                  int32_t altitude, int32_t heroDx, int32_t heroDy) {
    rig.startMission(mission, 0);
    FlightModel& m = rig.model;
    GameObject o(type);
    o.m_width = width;
    o.m_height = height;
    o.setPosition(kSx * 57 / 256, altitude);
    m.m_obstacles = {o};
    m.m_landings.clear();
    rig.flyAt(o.getScreenX() + heroDx, o.getScreenY() + heroDy, 1, 0);
    // The reference points into the model's list, so the caller can still adjust the object before
    // the pass. It is valid only until that list changes.
    return m.m_obstacles[0];
}

// The table flies the hero falling; flapping at the line scores nothing.
TEST(CollisionTable, LaundryCountsOnlyWhileFalling) {
    FlightRig flapping;
    FlightModel& m = flapping.model;
    // The same mission, size and offset as in the table's laundry row, which scores 500, so the
    // flapping makes the difference.
    alone(flapping, 1, GameObject::TYPE_LAUNDRY, 255, 105, 5, 0, 35);
    m.m_player.m_state = FlightModel::PLAYER_STATE_GLIDING;
    m.m_keys.m_glide = true;
    flapping.pass(33);
    EXPECT_EQ(0, m.m_score.m_stuntScore);
    EXPECT_TRUE(m.m_obstacles[0].m_active);
}

TEST(CollisionTable, OilSprayOnlyInItsPhase) {
    struct Case {
        int32_t counterAfterPass;
        bool sprays;
    };
    // The spray counts above 400 and below 1600, with both limits excluded. The case at 2401 shows
    // that the window comes round again.
    for (const Case& c : {Case{400, false}, Case{401, true}, Case{1599, true}, Case{1600, false},
                          Case{2401, true}}) {
        FlightRig rig;
        FlightModel& m = rig.model;
        // The pass adds its 33 ms before the hit is tested, so the counter starts that much lower:
        // 368 becomes 401.
        alone(rig, 3, GameObject::TYPE_OILWELL, 141, 375, 5, 0, 407).m_animationCounter =
            c.counterAfterPass - 33;
        rig.pass(33);
        EXPECT_EQ(c.sprays ? 700 : 0, m.m_score.m_stuntScore) << c.counterAfterPass;
        // The well stays active whether or not the spray was hit.
        EXPECT_TRUE(m.m_obstacles[0].m_active);
    }
}

TEST(CollisionTable, HeroBoxGrowsOnSlowFrames) {
    // A bird 50 px right of the hero: his half width 22 and its 24 leave 4 px,
    // which the 22 px margin of a 500 ms frame (11 px a side) closes.
    struct Case {
        int32_t dt;
        bool hit;
    };
    for (const Case& c : {Case{20, false}, Case{500, true}}) {
        FlightRig rig;
        FlightModel& m = rig.model;
        alone(rig, 0, GameObject::TYPE_BIRD, 48, 40, 60, -50, 0);
        // Without this the hero would fall during the 500 ms frame and could miss the bird in
        // height, which would hide the effect of the margin.
        m.m_player.m_accelerationY = 0;
        m.m_skipTime = -1000;
        rig.pass(c.dt);
        EXPECT_EQ(c.hit ? 100 : 0, m.m_score.m_stuntScore) << c.dt;
    }
}

// The lightning is switched on by hand with both object lists empty, so the points and the
// accomplished mission can come from the bolt alone.
TEST(CollisionTable, LightningStrikesOnceFromTheCloudDownwards) {
    FlightRig rig;
    rig.startMission(0, 0);
    FlightModel& m = rig.model;
    m.m_obstacles.clear();
    m.m_landings.clear();
    rig.flyAt(kSx, 300, 1, 0);
    m.m_thunderActive = true;
    m.m_thunderX = kSx;
    // The hero is 90 px below the cloud, in the middle of the bolt's reach.
    m.m_thunderY = 300 + 90;  // the bolt reaches 45..135 px below the cloud
    m.m_recording.startRecording();
    m.m_flightTime = 100;
    rig.pass(33);
    EXPECT_EQ(400, m.m_score.m_stuntScore);
    EXPECT_TRUE(m.m_missionCompleted);
    // The flash starts at its full time and has already lost this pass's 33 ms.
    EXPECT_EQ(FlightModel::SKY_FLASH_TIME - 33, m.m_skyFlash);
    EXPECT_EQ(ReplayRecording::REPLAY_EVENT_LIGHTNING, m.m_recording.eventType(0));
    // A second pass at nearly the same place must add nothing to the 400 points.
    rig.pass(33);
    EXPECT_EQ(400, m.m_score.m_stuntScore);
    // With the two passes above this makes 32 passes, or 1056 ms, by which time the bolt must be
    // gone.
    for (int32_t i = 0; i < 30; ++i) rig.pass(33);
    EXPECT_FALSE(m.m_thunderActive);
}

}  // namespace
