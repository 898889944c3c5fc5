/*
 * Answers the flight's questions from the stored settings at each call, keeping no copy here, and
 * fetches the level file from the resource pack.
 */
#include "game/StoredFlightSettings.h"

#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using toolkit::DataStorage;

int32_t StoredFlightSettings::selectedMission() const {
    return DataStorage::get(DataStorage::SELECTED_MISSION);
}

int32_t StoredFlightSettings::playerCount() const {
    return DataStorage::get(DataStorage::PLAYER_COUNT);
}

bool StoredFlightSettings::soundOn() const {
    return DataStorage::get(DataStorage::SOUND) == DataStorage::SOUND_ON;
}

// Brings back the Continue row that Zavrosk hides at start-up and when a flight has ended.
void StoredFlightSettings::flightStarted() {
    DataStorage::setState(DataStorage::CONTINUE, DataStorage::NORMAL_STATE);
}

std::optional<std::vector<int8_t>> StoredFlightSettings::levelFile() const {
    return toolkit::Resource::getResourceBytes(toolkit::ResourceIDs::RID_DAT_LEVELS);
}

}  // namespace game
