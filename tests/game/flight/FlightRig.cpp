#include "tests/game/flight/FlightRig.h"

#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"

namespace flighttest {

using game::FlightModel;
using toolkit::DataStorage;

const std::vector<FlightScript>& missionScripts() {
    static const std::vector<FlightScript> scripts = {
        {0, 0, 0, 0, 5, 60},  {1, 1, 0, 0, 15, 20},   {2, 2, 0, 0, 40, 60},
        {3, 3, 3, 0, 3, 15},  {4, 4, 0, 10, 40, 60},  {5, 5, 0, 0, 0, 0},
        {6, 6, 0, 0, 0, 0},   {7, 7, 0, 0, 0, 0},     {8, 8, 0, 0, 15, 20},
        {9, 9, 0, 0, 5, 60},  {10, 10, 0, 0, 40, 60}, {11, 11, 12, 30, 15, 20},
        {12, 12, 0, 0, 0, 0},
    };
    return scripts;
}

FlightRig::FlightRig() {
    toolkit::Resource::initialize();
    DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_ON);
    DataStorage::set(DataStorage::PLAYER_COUNT, 1);
}

FlightRig::~FlightRig() {
    toolkit::Resource::freeResources();
}

void FlightRig::pass(int32_t dt) {
    clock.now += dt;
    model.logicUpdate(dt, 0);
}

void FlightRig::startMission(int32_t mission, int32_t lastOpenLevel) {
    DataStorage::set(DataStorage::SELECTED_MISSION, mission);
    model.m_lastOpenLevel = lastOpenLevel;
    model.startGame(false);
    pass(33);
    pressAction();
    pass(33);
    pass(33);
}

void FlightRig::flyAt(int32_t screenX, int32_t screenY, int32_t vx, int32_t vy) {
    model.setState(FlightModel::GAME_STATE_FLIGHT);
    model.m_player.setScreenPosition(screenX, screenY);
    model.m_player.m_velocityX = vx;
    model.m_player.m_velocityY = vy;
    model.m_player.m_accelerationX = model.m_player.m_accelerationY = 0;
    model.m_player.m_state = FlightModel::PLAYER_STATE_FALLING;
}

int32_t FlightRig::fly(const FlightScript& s, int32_t dt, int32_t maxPasses,
                       const std::function<void()>& afterPass) {
    startMission(s.mission, s.lastOpenLevel);
    int32_t p = 0;
    for (; p < maxPasses && host.finished == 0 && host.replaysFinished == 0; ++p) {
        if (p == s.firePass) pressAction();
        if (p == s.firePass + 1) releaseAction();
        const int32_t q = p - s.firePass - s.flapFrom;
        if (p > s.firePass + 1 && s.flapPasses > 0 && q >= 0) {
            const int32_t phase = s.flapPeriod > 0 ? q % s.flapPeriod : q;
            if (phase == 0) pressAction();
            if (phase == s.flapPasses) releaseAction();
        }
        if (model.gameState() == FlightModel::GAME_STATE_SMART_HELPER) {
            clock.now += FlightModel::SMARTHELP_DELAY;
            pressAction();
        }
        pass(dt);
        if (afterPass) afterPass();
    }
    return p;
}

}  // namespace flighttest
