#include "tests/game/flight/FlightRig.h"

#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"

namespace flighttest {

using game::FlightModel;
using toolkit::DataStorage;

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
    model.m_gameState = model.m_nextGameState = FlightModel::GAME_STATE_FLIGHT;
    model.m_player.setScreenPosition(screenX, screenY);
    model.m_player.m_velocityX = vx;
    model.m_player.m_velocityY = vy;
    model.m_player.m_accelerationX = model.m_player.m_accelerationY = 0;
    model.m_player.m_state = FlightModel::PLAYER_STATE_FALLING;
}

}  // namespace flighttest
