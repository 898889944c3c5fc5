#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/ProcessState.h"
#include "emulator/profile/rms/RecordStoreException.h"

namespace rms {

class RecordEnumeration;
class RecordFilter;
class RecordComparator;
class RecordListener;

using Bytes = std::vector<int8_t>;

// Named stores of numbered byte records. Every store of the process lives in
// the process-wide tables below, loaded from "rms.dat" on first use and
// rewritten whole after every change. A RecordStore object only names a slot
// of the tables; it has no open or closed state.
class RecordStore : public base::Object {
  public:
    static constexpr int32_t EMU_MAX_RECORD_STOTES = 128;
    static constexpr int32_t EMU_MAX_RECORD_IDS = 255;
    static constexpr int32_t AUTHMODE_PRIVATE = 0;
    static constexpr int32_t AUTHMODE_ANY = 1;
    static inline const char* const FILE_NAME = "rms.dat";

    explicit RecordStore(int32_t slot) : emuRecordStoreIndex(slot) {}

    virtual int32_t addRecord(const Bytes& data, int32_t offset, int32_t numBytes);
    virtual void addRecordListener(RecordListener* listener);
    virtual void closeRecordStore();
    virtual void deleteRecord(int32_t recordId);
    virtual RecordEnumeration* enumerateRecords(RecordFilter* filter, RecordComparator* comparator,
                                                bool keepUpdated);
    virtual int64_t getLastModified();
    virtual std::u16string getName();
    virtual int32_t getNextRecordID();
    virtual int32_t getNumRecords();
    virtual Bytes getRecord(int32_t recordId);
    virtual int32_t getRecord(int32_t recordId, Bytes& buffer, int32_t offset);
    virtual int32_t getRecordSize(int32_t recordId);
    virtual int32_t getSize();
    virtual int32_t getSizeAvailable();
    virtual int32_t getVersion();
    virtual void removeRecordListener(RecordListener* listener);
    virtual void setMode(int32_t authmode, bool writable);
    virtual void setRecord(int32_t recordId, const Bytes& newData, int32_t offset,
                           int32_t numBytes);

    static std::unique_ptr<RecordStore> openRecordStore(const std::u16string& name,
                                                        bool createIfNecessary);
    static std::unique_ptr<RecordStore> openRecordStore(const std::u16string& name, bool create,
                                                        int32_t authmode, bool writable);
    static std::unique_ptr<RecordStore> openRecordStore(const std::u16string& name,
                                                        const std::u16string& vendorName,
                                                        const std::u16string& suiteName);
    static void deleteRecordStore(const std::u16string& name);
    static std::vector<std::u16string> listRecordStores();

    // Fills the tables from "rms.dat"; an unreadable file (or anything there
    // that is no regular file) leaves no stores, and the first save keeps it
    // under the first free name of "rms.dat.unreadable", "rms.dat.unreadable.1",
    // ... before replacing it.
    static void emuLoadRMS();
    // Writes all stores to "rms.dat", replacing the file in one step.
    static void emuSaveRMS();
    // Dumps the tables to the standard output.
    static void emuPrintRMS();

    int32_t emuRecordStoreIndex;

  private:
    struct Tables {
        int32_t emuNumRecordStores = 0;
        std::array<std::optional<std::u16string>, EMU_MAX_RECORD_STOTES> emuRecordNames;
        std::array<std::array<Bytes, EMU_MAX_RECORD_IDS>, EMU_MAX_RECORD_STOTES> emuRecordDatas;
        std::array<int32_t, EMU_MAX_RECORD_STOTES> emuRecordLinks{};
        // The file was there but could not be loaded: the next save first
        // moves it aside to a kept name.
        bool keepFileBeforeSaving = false;
    };

    // Everything the record stores keep for the process (base::ProcessState):
    // the tables, and the one lock that serialises every store operation
    // (callers are on the game and the window threads).
    struct ProcessData {
        std::recursive_mutex lock;
        Tables tables;
        bool loaded = false;
        // How many times the tables have been filled from the file.
        int32_t loadCount = 0;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    // The tables, under the lock; the first call loads the file.
    static Tables& tables();
    static std::recursive_mutex& lock();
    static void resetTables(Tables& t);
    static void loadInto(Tables& t);
    static void saveFrom(Tables& t);
    static int32_t findStore(const Tables& t, const std::u16string& name);
    Bytes& record(Tables& t, int32_t recordId);
};

}  // namespace rms
