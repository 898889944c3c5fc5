/*
 * Gives bounds-checked access to the shared tables and moves whole record stores in and out of
 * memory. A save runs in order: getRecordOutputStream hands out a buffer, the caller fills it, and
 * finishRecordStoreAction or writeRecordData stores it. Only one write can be pending, since its
 * name and buffer are shared statics.
 */
#include "toolkit/DataStorage.h"

#include <string>

#include "base/Errors.h"
#include "emulator/profile/rms/RecordStore.h"

namespace toolkit {

namespace {

// Returns a reference so that getters and setters share one check, and because atomic elements
// cannot be copied. The negative test comes before the cast, which would turn -1 into a huge
// index.
template <typename Table>
auto& entry(Table& table, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) {
        throw base::ArrayIndexOutOfBoundsException(std::to_string(index));
    }
    return table[static_cast<size_t>(index)];
}

}  // namespace

int32_t DataStorage::get(int32_t key) {
    return entry(sm_setTable, key);
}

void DataStorage::set(int32_t key, int32_t value) {
    entry(sm_setTable, key) = value;
}

int32_t DataStorage::getState(int32_t itemId) {
    return entry(sm_stateTable, itemId);
}

void DataStorage::setState(int32_t itemId, int32_t state) {
    entry(sm_stateTable, itemId) = state;
}

const std::optional<std::u16string>& DataStorage::getText(int32_t index) {
    return entry(sm_inputTable, index);
}

void DataStorage::setText(int32_t index, std::optional<std::u16string> text) {
    entry(sm_inputTable, index) = std::move(text);
}

std::shared_ptr<core::ByteArray> DataStorage::getRecordInputStream(
    const std::u16string& storeName) {
    try {
        auto store = rms::RecordStore::openRecordStore(storeName, DONT_CREATE_RECORD_STORE);
        rms::Bytes bytes = store->getRecord(FIRST_RECORD_ID);
        sm_recordDataInputStream =
            std::make_shared<core::ByteArray>(std::make_shared<core::Bytes>(std::move(bytes)));
        store->closeRecordStore();
        return sm_recordDataInputStream;
    } catch (const base::Exception&) {
        // A missing store, a missing record and any other base::Exception all end as null, and the
        // reader of an earlier call is dropped too.
        sm_recordDataInputStream = nullptr;
        return nullptr;
    }
}

std::shared_ptr<core::ByteArray> DataStorage::getRecordOutputStream(
    const std::u16string& storeName) {
    // Replaces the name and buffer of a write still pending, whose bytes are then never stored.
    sm_recordStoreName = storeName;
    sm_recordOutputStream = std::make_shared<core::ByteArray>();
    sm_recordDataOutputStream = sm_recordOutputStream;
    return sm_recordDataOutputStream;
}

void DataStorage::writeRecordData() {
    try {
        if (!sm_recordOutputStream) return;
        // The bytes are copied before the pointer is cleared, as this may be the last owner.
        // Clearing it before the store is opened means a failed write is not retried.
        core::Bytes bytes = *sm_recordOutputStream->getData();
        sm_recordOutputStream = nullptr;
        auto store = rms::RecordStore::openRecordStore(sm_recordStoreName, CREATE_RECORD_STORE);
        const auto length = static_cast<int32_t>(bytes.size());
        // An existing record is overwritten in place; adding each time would leave record 1 with
        // the old data.
        if (store->getNumRecords() > 0) {
            store->setRecord(FIRST_RECORD_ID, bytes, 0, length);
        } else {
            store->addRecord(bytes, 0, length);
        }
        store->closeRecordStore();
    } catch (const base::Exception&) {
    }
}

void DataStorage::finishRecordStoreAction() {
    if (sm_recordOutputStream) writeRecordData();
    sm_recordDataOutputStream = nullptr;
    sm_recordDataInputStream = nullptr;
}

}  // namespace toolkit
