/*
 * Checks DataStorage in two parts: its process-wide tables of settings, states and text, and its
 * reading and writing of named record stores. A write takes two steps, first filling the stream
 * from getRecordOutputStream, then storing its bytes with writeRecordData or
 * finishRecordStoreAction. Stored bytes are mostly read back through rms::RecordStore directly, so
 * that a mistake in DataStorage's reading can't hide one in its writing. The record tests create a
 * StoreDirectory first and expect to find no stores but their own.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/Errors.h"
#include "emulator/profile/rms/RecordStore.h"
#include "tests/support/StoreDirectory.h"
#include "toolkit/DataStorage.h"

namespace {

using toolkit::DataStorage;

// The false means the store isn't created here, so a write that never reached it shows up as an
// error and not as an empty store.
rms::Bytes recordOf(const std::u16string& store, int32_t id) {
    return rms::RecordStore::openRecordStore(store, false)->getRecord(id);
}

// writeRecordData takes no store name, so it must follow the getRecordOutputStream call that chose
// the store.
void writeInts(const std::u16string& store, std::initializer_list<int32_t> values) {
    auto out = DataStorage::getRecordOutputStream(store);
    for (int32_t v : values) out->writeInt(v);
    DataStorage::writeRecordData();
}

// The tables as the process starts, taken before any test writes them (the
// tables are process-wide, and a suite may be run again in one process).
struct Tables {
    int32_t mode = 0, screen = 0;
    std::array<int32_t, DataStorage::SET_TABLE_SIZE> settings{};
    std::array<int32_t, DataStorage::STATE_TABLE_SIZE> states{};
    bool hasLastInput = false;
};
// The lambda is called on the spot, which lets the snapshot be filled by loops and still be const.
const Tables AT_START = [] {
    Tables t;
    t.mode = DataStorage::getMode();
    t.screen = DataStorage::getScreen();
    for (int32_t i = 0; i < DataStorage::SET_TABLE_SIZE; ++i) t.settings[i] = DataStorage::get(i);
    for (int32_t i = 0; i < DataStorage::STATE_TABLE_SIZE; ++i)
        t.states[i] = DataStorage::getState(i);
    t.hasLastInput = DataStorage::getText(DataStorage::LAST_INPUT).has_value();
    return t;
}();

// Compares the snapshot and not the live tables, which other tests change. As all settings start
// at 0, the last two checks also pin SOUND_ON and FULLSCREEN_ON to 0: a zeroed table means both
// are on.
TEST(DataStorageTables, StartAsTheGameExpects) {
    EXPECT_EQ(DataStorage::STARTUP_MODE, AT_START.mode);
    EXPECT_EQ(0, AT_START.screen);
    for (int32_t i = 0; i < DataStorage::SET_TABLE_SIZE; ++i) EXPECT_EQ(0, AT_START.settings[i]);
    for (int32_t i = 0; i < DataStorage::STATE_TABLE_SIZE; ++i) {
        EXPECT_EQ(DataStorage::NORMAL_STATE, AT_START.states[i]);
    }
    EXPECT_FALSE(AT_START.hasLastInput);
    EXPECT_EQ(DataStorage::SOUND_ON, AT_START.settings[DataStorage::SOUND]);
    EXPECT_EQ(DataStorage::FULLSCREEN_ON, AT_START.settings[DataStorage::FULLSCREEN_SETTING]);
}

TEST(DataStorageTables, IndicesOutsideATableRaise) {
    // The valid indices are 0 to 16 for settings, 0 to 12 for states and only 0 for text. The
    // cases take the first index past an end, or -1.
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"get -1", [] { DataStorage::get(-1); }},
        {"get 17", [] { DataStorage::get(17); }},
        {"set 17", [] { DataStorage::set(17, 1); }},
        {"getState 13", [] { DataStorage::getState(13); }},
        {"setState -1", [] { DataStorage::setState(-1, 0); }},
        {"getText 1", [] { DataStorage::getText(1); }},
        {"setText 1", [] { DataStorage::setText(1, u"x"); }},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.call(), base::ArrayIndexOutOfBoundsException) << c.what;
    }
    // The highest valid index of each table must still work. Writing by number and reading by name
    // also pins PLAYER_COUNT to 16, PLAYER_COUNT_ID to 12 and LAST_INPUT to 0.
    DataStorage::set(16, 3);
    DataStorage::setState(12, DataStorage::LOCKED_STATE);
    DataStorage::setText(0, u"Pelmar");
    EXPECT_EQ(3, DataStorage::get(DataStorage::PLAYER_COUNT));
    EXPECT_EQ(DataStorage::LOCKED_STATE, DataStorage::getState(DataStorage::PLAYER_COUNT_ID));
    EXPECT_EQ(u"Pelmar", DataStorage::getText(DataStorage::LAST_INPUT));
}

TEST(DataStorageRecords, ReadingAMissingStoreGivesNothingAndDropsTheOldReader) {
    rmstest::StoreDirectory dir;
    writeInts(u"Gen", {7});
    // This leaves a reader behind in sm_recordDataInputStream, which the failed read of "Car" must
    // then clear; otherwise a caller could go on reading the data of "Gen".
    ASSERT_NE(nullptr, DataStorage::getRecordInputStream(u"Gen"));
    EXPECT_EQ(nullptr, DataStorage::getRecordInputStream(u"Car"));
    EXPECT_EQ(nullptr, DataStorage::sm_recordDataInputStream);
    EXPECT_TRUE(rms::RecordStore::listRecordStores().size() == 1) << "reading created a store";
}

TEST(DataStorageRecords, FirstWriteCreatesRecordOneAndLaterWritesReplaceIt) {
    rmstest::StoreDirectory dir;
    auto out = DataStorage::getRecordOutputStream(u"Car");
    out->writeInt(0x01020304);
    out->writeUTF(u"h\u00e9");
    EXPECT_TRUE(rms::RecordStore::listRecordStores().empty())
        << "nothing is stored before the write";
    DataStorage::writeRecordData();
    // The int is stored high byte first. The text follows as a two-byte length and its UTF-8
    // bytes: 'h' takes one and U+00E9 takes two (C3 A9), so the length is 3.
    EXPECT_EQ((rms::Bytes{1, 2, 3, 4, 0, 3, 'h', int8_t(0xC3), int8_t(0xA9)}), recordOf(u"Car", 1));

    // Four bytes replace the nine from before. The whole record is compared, so a leftover tail of
    // the old one would be noticed.
    writeInts(u"Car", {-1});
    auto store = rms::RecordStore::openRecordStore(u"Car", false);
    EXPECT_EQ(1, store->getNumRecords());
    EXPECT_EQ((rms::Bytes{-1, -1, -1, -1}), store->getRecord(1));

    auto in = DataStorage::getRecordInputStream(u"Car");
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(-1, in->readInt());
    EXPECT_EQ(in, DataStorage::sm_recordDataInputStream);
}

TEST(DataStorageRecords, StoreWithItsRecordDeletedGetsRecordOneReplaced) {
    rmstest::StoreDirectory dir;
    writeInts(u"HoF", {5});
    // The store now exists but is empty. Record ids aren't reused in RMS, so simply adding a
    // record would give it id 2, where a reader of record 1 wouldn't find it.
    rms::RecordStore::openRecordStore(u"HoF", false)->deleteRecord(1);
    writeInts(u"HoF", {6});
    auto store = rms::RecordStore::openRecordStore(u"HoF", false);
    EXPECT_EQ(1, store->getNumRecords()) << "the write added a record instead of replacing 1";
    EXPECT_EQ((rms::Bytes{0, 0, 0, 6}), store->getRecord(1));
}

TEST(DataStorageRecords, FinishWritesAPendingRecordOnceAndDropsBothStreams) {
    rmstest::StoreDirectory dir;
    DataStorage::getRecordOutputStream(u"Gen")->writeInt(42);
    DataStorage::finishRecordStoreAction();
    EXPECT_EQ((rms::Bytes{0, 0, 0, 42}), recordOf(u"Gen", 1));
    EXPECT_EQ(nullptr, DataStorage::sm_recordDataOutputStream);
    EXPECT_EQ(nullptr, DataStorage::sm_recordOutputStream);

    ASSERT_NE(nullptr, DataStorage::getRecordInputStream(u"Gen"));
    // Changes the record behind DataStorage's back. If finishing a read wrote the earlier 42
    // again, the 9 would be lost.
    rms::RecordStore::openRecordStore(u"Gen", false)->setRecord(1, {9}, 0, 1);
    DataStorage::finishRecordStoreAction();  // a read pending: nothing is written
    EXPECT_EQ(nullptr, DataStorage::sm_recordDataInputStream);
    EXPECT_EQ((rms::Bytes{9}), recordOf(u"Gen", 1));
}

}  // namespace
