#include "tests/game/flight/FlightRig.h"

#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"

namespace flighttest {

using toolkit::DataStorage;

const std::vector<FlightScript>& missionScripts() {
    // The numbers follow the order of FlightScript's fields: mission 3 fires at pass 3 and then
    // flaps for 3 of every 15 passes, and zero flapPasses means a shot without flapping.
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
    sound.recording = true;
    host.recording = true;
}

FlightRig::~FlightRig() {
    toolkit::Resource::freeResources();
}

}  // namespace flighttest
