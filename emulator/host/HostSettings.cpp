#include "emulator/host/HostSettings.h"

#include "base/Errors.h"
#include "emulator/profile/rms/RecordStore.h"

namespace host {

// 1 means full screen, anything else a window.
bool HostSettings::loadFullScreen() {
    try {
        auto store = rms::RecordStore::openRecordStore(RECORD_STORE_NAME_SETTINGS, false);
        rms::Bytes record = store->getRecord(RECORD_INDEX_SETTINGS);
        store->closeRecordStore();
        if (!record.empty()) return record[RECORD_ITEM_SETTING_INDEX_FULL_SCREEN] == BYTE_TRUE;
    } catch (const base::Exception&) {
    }
    return true;
}

void HostSettings::saveFullScreen(bool fullScreen) {
    try {
        rms::Bytes record(EMULATOR_SETTING_ITEM_COUNT);
        record[RECORD_ITEM_SETTING_INDEX_FULL_SCREEN] = fullScreen ? BYTE_TRUE : BYTE_FALSE;
        auto store = rms::RecordStore::openRecordStore(RECORD_STORE_NAME_SETTINGS, true);
        if (store->getNumRecords() > 0) {
            store->setRecord(RECORD_INDEX_SETTINGS, record, 0, EMULATOR_SETTING_ITEM_COUNT);
        } else {
            store->addRecord(record, 0, EMULATOR_SETTING_ITEM_COUNT);
        }
        store->closeRecordStore();
    } catch (const base::Exception&) {
        // A setting that cannot be stored is read back as whatever is on disk.
    }
}

}  // namespace host
