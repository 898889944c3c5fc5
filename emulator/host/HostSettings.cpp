#include "emulator/host/Emulator.h"
#include "emulator/profile/rms/RecordStore.h"

namespace host {

// The host setting is one byte in record 1 of "emu_settings": 1 full screen,
// anything else a window. Whatever cannot be read means full screen.
void Emulator::loadSettings() {
    bool full = true;
    try {
        auto store = rms::RecordStore::openRecordStore(RECORD_STORE_NAME_SETTINGS, false);
        rms::Bytes record = store->getRecord(RECORD_INDEX_SETTINGS);
        store->closeRecordStore();
        if (!record.empty()) full = record[RECORD_ITEM_SETTING_INDEX_FULL_SCREEN] == BYTE_TRUE;
    } catch (const base::Exception&) {
        full = true;
    }
    emuFullScreenEnabled = full;
}

void Emulator::saveSettings() {
    try {
        rms::Bytes record(EMULATOR_SETTING_ITEM_COUNT);
        record[RECORD_ITEM_SETTING_INDEX_FULL_SCREEN] = emuFullScreenEnabled ? BYTE_TRUE : BYTE_FALSE;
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
