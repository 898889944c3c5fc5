/*
 * Checks how the emulator keeps its full-screen flag in the record store "emu_settings". Loading
 * reads the first byte of record 1 into the static HostState flag, and saving writes the flag back
 * there as 0 or 1. A StoreDirectory has to exist before any store is touched, since it gives the
 * test its own empty set of stores.
 */
#include <gtest/gtest.h>

#include "emulator/core/HostState.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/rms/RecordStore.h"
#include "tests/support/StoreDirectory.h"

namespace {

using core::HostState;
using host::Emulator;
using rms::RecordStore;

// Created on first use, shared by the tests and deliberately not deleted, so its destructor does
// not run at exit.
Emulator& emulator() {
    static Emulator* instance = new Emulator();
    return *instance;
}

void storeSetting(const rms::Bytes& record) {
    auto store = RecordStore::openRecordStore(u"emu_settings", true);
    store->addRecord(record, 0, static_cast<int32_t>(record.size()));
}

struct SettingCase {
    const char* what;
    std::optional<rms::Bytes> record;  // none: no store at all
    bool fullScreen;
};

class HostSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(HostSetting, ReadsTheFirstByte) {
    rmstest::StoreDirectory dir;
    if (GetParam().record) storeSetting(*GetParam().record);
    // Starts from the opposite value, so the check passes only if loading really sets the flag,
    // even for a missing store.
    HostState::emuFullScreenEnabled = !GetParam().fullScreen;
    emulator().loadSettings();
    EXPECT_EQ(HostState::emuFullScreenEnabled.load(), GetParam().fullScreen);
}

// Full screen is the default when there is no byte to read; otherwise just the value 1 turns it
// on, so 2 counts as off.
INSTANTIATE_TEST_SUITE_P(Cases, HostSetting,
                         testing::Values(SettingCase{"no_store", std::nullopt, true},
                                         SettingCase{"empty_record", rms::Bytes{}, true},
                                         SettingCase{"one", rms::Bytes{1}, true},
                                         SettingCase{"zero", rms::Bytes{0}, false},
                                         SettingCase{"two", rms::Bytes{2}, false},
                                         SettingCase{"longer", rms::Bytes{0, 1}, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.what); });

TEST(HostSettingWrite, CreatesRecordOneThenOverwritesIt) {
    rmstest::StoreDirectory dir;
    HostState::emuFullScreenEnabled = false;
    emulator().saveSettings();
    auto store = RecordStore::openRecordStore(u"emu_settings", false);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getRecord(1), rms::Bytes{0});
    HostState::emuFullScreenEnabled = true;
    emulator().saveSettings();
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getRecord(1), rms::Bytes{1});
    // Drops the tables in memory, so the load below has to get the setting from the file.
    dir.reload();
    HostState::emuFullScreenEnabled = false;
    emulator().loadSettings();
    EXPECT_TRUE(HostState::emuFullScreenEnabled.load());
}

}  // namespace
