/*
 * Adds a one-byte record holding 0 to the emu_settings store, with the process's working directory
 * moved to the folder around the load and save.
 */
#include "tests/integration/WindowedSetting.h"

#include <filesystem>

#include "emulator/profile/rms/RecordStore.h"

namespace integration {

void storeWindowedSetting(const std::string& folder) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    rms::RecordStore::emuLoadRMS();
    rms::RecordStore::openRecordStore(u"emu_settings", true)->addRecord({0}, 0, 1);
    rms::RecordStore::emuSaveRMS();
    std::filesystem::current_path(previous);
}

}  // namespace integration
