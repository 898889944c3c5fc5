/*
 * Keeps record stores in fixed in-memory tables and mirrors them to one file. The first use loads
 * the file through tables(), and each operation that changes a store rewrites the whole file
 * through emuSaveRMS(). Whatever touches the tables runs under one recursive lock, as the
 * operations save while still holding it. A store's data stays in one slot while emuRecordLinks
 * maps list positions to slots, so deleting a store does not move the others. In each slot, record
 * 0 is a single byte with the highest id given out; the records proper start at 1.
 */
#include "emulator/profile/rms/RecordStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/AtomicFile.h"
#include "base/LinkTarget.h"
#include "base/Text.h"
#include "emulator/core/ByteArray.h"
#include "emulator/core/DebugOutput.h"

namespace rms {

using core::DebugOutput;

namespace {

// Written at the two ends of the file; loadInto() reads past both without comparing them.
constexpr std::u16string_view MAGIC = u"QBEMURMS";
constexpr std::u16string_view TRAILER = u"FIN!";

void debug(const std::u16string& text) {
    DebugOutput::println(std::u16string_view(text));
}
void debug(const std::string& text) {
    DebugOutput::println(std::string_view(text));
}

// The sum is taken in 64 bits: offset 2147483647 with 1 byte would overflow 32 bits, but here it
// is 2147483648 and is refused. An empty range right at the end of the data passes.
void checkRange(const Bytes& data, int32_t offset, int32_t numBytes) {
    if (numBytes < 0) throw base::NegativeArraySizeException(std::to_string(numBytes));
    if (offset < 0 || static_cast<int64_t>(offset) + numBytes > static_cast<int64_t>(data.size())) {
        throw base::ArrayIndexOutOfBoundsException("offset " + std::to_string(offset) +
                                                   ", length " + std::to_string(numBytes));
    }
}

// Id 0 passes, since it names the counter cell; setRecord() and deleteRecord() refuse it
// themselves.
void checkId(int32_t recordId) {
    if (recordId < 0 || recordId >= RecordStore::EMU_MAX_RECORD_IDS) {
        throw base::ArrayIndexOutOfBoundsException(std::to_string(recordId));
    }
}

// What reading the whole file gave: its bytes, or that it is missing, or
// that it is there but could not be read.
struct FileRead {
    enum class Outcome { Read, Missing, Unreadable } outcome;
    Bytes bytes;
};

// Only a regular file (or a link to one) is read. Anything else there, a
// FIFO, a folder or a device, is a save that cannot be read; the open does not
// wait for a FIFO's writer, so nothing of the kind holds up the start.
FileRead readWholeFile(const char* path) {
    const int file = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        // A link whose target does not exist also gives ENOENT and counts as missing. Other
        // errors, such as a denied permission, mean something is there that must be kept.
        return {errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Unreadable, {}};
    }
    struct stat info {};
    // Asks about the descriptor already open, not the path, so the answer is for the very file
    // that is read.
    bool failed = ::fstat(file, &info) != 0 || !S_ISREG(info.st_mode);
    Bytes bytes;
    int8_t chunk[1024];
    while (!failed) {
        const ssize_t n = ::read(file, chunk, sizeof chunk);
        // A read interrupted by a signal has not failed and is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file, a negative result an error; after an error the bytes
            // read so far are dropped, so no half file is parsed.
            failed = n < 0;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(file);
    if (failed) return {FileRead::Outcome::Unreadable, {}};
    return {FileRead::Outcome::Read, std::move(bytes)};
}

// The first of "<file>.unreadable", "<file>.unreadable.1", ".2", ... that
// names nothing at all: a copy kept earlier is never replaced, whatever it is.
std::string freeKeptName(const std::string& file) {
    const std::string first = file + ".unreadable";
    for (int number = 0;; ++number) {
        std::string name = number == 0 ? first : first + "." + std::to_string(number);
        struct stat info {};
        // lstat does not follow links, so even a link that leads nowhere counts as a name in use.
        if (::lstat(name.c_str(), &info) == 0) continue;
        if (errno == ENOENT) return name;
        // Any other error leaves it unknown whether the name is free. The exception ends the save
        // before the file is replaced.
        throw base::IOException(name + ": " + std::strerror(errno));
    }
}

// The file that could not be loaded goes aside before the first save would
// replace it: stores that start empty must not cost the player the old ones.
// Through a link it is the file the link leads to, which the save then makes
// again, so the link stays; links that lead round in a loop go aside
// themselves.
void keepUnreadableFile() {
    std::string file = RecordStore::FILE_NAME;
    try {
        file = base::finalLinkTarget(file);
    } catch (const base::IOException&) {
        // the link itself is what cannot be read
    }
    // The kept name only adds a suffix, so it lies in the same folder and a plain rename is
    // enough.
    const std::string kept = freeKeptName(file);
    if (std::rename(file.c_str(), kept.c_str()) != 0) {
        if (errno == ENOENT) return;  // gone meanwhile: nothing left to lose
        throw base::IOException(kept + ": " + std::strerror(errno));
    }
    DebugOutput::printLine(std::string(RecordStore::FILE_NAME) + " could not be read; kept as " +
                           kept);
}

}  // namespace

// --- the tables ------------------------------------------------------------------

std::recursive_mutex& RecordStore::lock() {
    return processData().lock;
}

// The caller must hold lock(): the first call loads the file, and the reference returned leads to
// the live tables.
RecordStore::Tables& RecordStore::tables() {
    ProcessData& data = processData();
    if (!data.loaded) {
        DebugOutput::printlnClassOpen("javax.microedition.rms.RecordStore");
        // Saves of processes killed mid-write leave their temporary files.
        base::removeAbandonedTemporaryFiles(FILE_NAME);
        loadInto(data.tables);
        data.loaded = true;
    }
    return data.tables;
}

// Swapping with an empty vector also gives the memory back, which clear() need not do. Record 0
// becomes empty as well, which means no store, unlike a counter byte of 0. Each position is linked
// to the slot of the same number.
void RecordStore::resetTables(Tables& t) {
    t.emuNumRecordStores = 0;
    for (int32_t s = 0; s < EMU_MAX_RECORD_STOTES; ++s) {
        t.emuRecordNames[s].reset();
        for (Bytes& r : t.emuRecordDatas[s]) Bytes().swap(r);
        t.emuRecordLinks[s] = s;
    }
}

// Reads the magic, a reserved int and the store count, then for each store its name, a counter
// byte and, for ids 1 up to the counter, a length and that many bytes. It is all or nothing: a
// missing file gives empty tables, and an unreadable or damaged one gives empty tables and marks
// the file to be kept.
void RecordStore::loadInto(Tables& t) {
    // emuLoadRMS() compares this count to learn whether tables() has just loaded.
    ++processData().loadCount;
    resetTables(t);
    t.keepFileBeforeSaving = false;
    FileRead file = readWholeFile(FILE_NAME);
    if (file.outcome != FileRead::Outcome::Read) {
        t.keepFileBeforeSaving = file.outcome == FileRead::Outcome::Unreadable;
        return;
    }
    try {
        core::ByteArray in(std::make_shared<Bytes>(std::move(file.bytes)));
        in.readUTF();  // magic, not checked
        in.readInt();  // reserved
        int32_t count = in.readInt();
        // Checked before the loop, which uses the count to index the fixed tables.
        if (count < 0 || count > EMU_MAX_RECORD_STOTES) {
            throw base::IOException("bad store count " + std::to_string(count));
        }
        for (int32_t s = 0; s < count; ++s) {
            t.emuRecordNames[s] = in.readUTF();
            // Zero bytes read as one byte each are written as two: a name that
            // could not be written back would make every later save fail, so
            // the file counts as damaged.
            if (core::ByteArray::modifiedUtf8Length(*t.emuRecordNames[s]) > 0xFFFF) {
                throw base::IOException("store name too long to save");
            }
            // The byte is signed when read: 200 arrives as -56, and the cast restores it.
            int32_t counter = static_cast<uint8_t>(in.readByte());
            if (counter >= EMU_MAX_RECORD_IDS) {
                throw base::IOException("bad record counter " + std::to_string(counter));
            }
            t.emuRecordDatas[s][0] = Bytes{static_cast<int8_t>(counter)};
            for (int32_t id = 1; id <= counter; ++id) {
                int32_t length = in.readInt();
                // Checked against what the file still holds before anything is
                // allocated, so a bad length cannot ask for more than the file.
                if (length < 0 || length > in.available()) {
                    throw base::IOException("bad record length " + std::to_string(length));
                }
                Bytes& data = t.emuRecordDatas[s][id];
                data.resize(static_cast<size_t>(length));
                in.read(data.data(), length);
            }
            t.emuNumRecordStores = s + 1;
        }
        in.readUTF();  // trailer, not checked
    } catch (const base::Exception& e) {
        DebugOutput::printLine("error leyendo RMS");
        base::printTrace(e);
        // Stores read before the fault are dropped too, so the next save cannot mix them with a
        // damaged rest.
        resetTables(t);
        t.keepFileBeforeSaving = true;
    }
}

// The file is composed in memory first, so an exception on the way leaves the old one untouched.
// Stores go out in list order without their slot numbers: with links 2, 1 the store in slot 2 is
// written first, and a load puts it in slot 0.
void RecordStore::saveFrom(Tables& t) {
    core::ByteArray out;
    out.writeUTF(std::u16string(MAGIC));
    out.writeInt(0);
    out.writeInt(t.emuNumRecordStores);
    for (int32_t i = 0; i < t.emuNumRecordStores; ++i) {
        const int32_t s = t.emuRecordLinks[i];
        const auto& records = t.emuRecordDatas[s];
        out.writeUTF(t.emuRecordNames[s].value_or(u""));
        // An empty cell is saved as a counter of 0, with no records after it.
        const int32_t counter = records[0].empty() ? 0 : static_cast<uint8_t>(records[0][0]);
        out.writeByte(counter);
        for (int32_t id = 1; id <= counter; ++id) {
            out.writeInt(static_cast<int32_t>(records[id].size()));
            out.write(records[id].data(), static_cast<int32_t>(records[id].size()));
        }
    }
    out.writeUTF(std::u16string(TRAILER));
    // The rename has to come before the replacement. The flag is cleared only once it has worked;
    // if it throws, nothing is replaced and the next save tries again.
    if (t.keepFileBeforeSaving) {
        keepUnreadableFile();
        t.keepFileBeforeSaving = false;
    }
    base::replaceFileAtomically(
        FILE_NAME,
        std::span<const int8_t>(out.getData()->data(), static_cast<size_t>(out.length())));
}

// On first use tables() loads and the count goes from 0 to 1, so no second load follows. Later
// tables() leaves the count alone, and the file is read again over the tables.
void RecordStore::emuLoadRMS() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    const int32_t before = processData().loadCount;
    Tables& t = tables();
    if (processData().loadCount == before) loadInto(t);  // not just loaded by the first use
}

// A failed save is printed and not passed on: the caller's change stays in memory, and the next
// save writes the whole tables again.
void RecordStore::emuSaveRMS() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    try {
        saveFrom(tables());
    } catch (const base::Exception& e) {
        DebugOutput::printLine("Error saving RMS");
        base::printTrace(e);
    }
}

// Prints sizes only, in the order in which saveFrom() writes the stores.
void RecordStore::emuPrintRMS() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    const Tables& t = tables();
    DebugOutput::printLine("----------------------- saving RMS");
    DebugOutput::printLine("emuNumRecordStores: " + std::to_string(t.emuNumRecordStores));
    for (int32_t i = 0; i < t.emuNumRecordStores; ++i) {
        const int32_t s = t.emuRecordLinks[i];
        const auto& records = t.emuRecordDatas[s];
        const int32_t counter = records[0].empty() ? 0 : static_cast<uint8_t>(records[0][0]);
        DebugOutput::printLine("name: " + base::toUtf8(t.emuRecordNames[s].value_or(u"")));
        DebugOutput::printLine("  totalIDs: " + std::to_string(counter));
        for (int32_t id = 1; id <= counter; ++id) {
            DebugOutput::printLine("    ID-" + std::to_string(id) +
                                   " size: " + std::to_string(records[id].size()));
        }
    }
    DebugOutput::printLine("---------------------------------");
}

// Gives a position in the list, not a slot; callers go through emuRecordLinks to reach the data.
// The result is -1 when no store has the name.
int32_t RecordStore::findStore(const Tables& t, const std::u16string& name) {
    for (int32_t i = 0; i < t.emuNumRecordStores; ++i) {
        const auto& slotName = t.emuRecordNames[t.emuRecordLinks[i]];
        if (slotName && *slotName == name) return i;
    }
    return -1;
}

// --- stores --------------------------------------------------------------------------

std::unique_ptr<RecordStore> RecordStore::openRecordStore(const std::u16string& name,
                                                          bool createIfNecessary) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug(u"openRecordStore(" + name + u", " + (createIfNecessary ? u"true" : u"false") + u")");
    int32_t position = findStore(t, name);
    int32_t slot;
    if (position >= 0) {
        slot = t.emuRecordLinks[position];
    } else {
        if (!createIfNecessary) throw RecordStoreNotFoundException();
        if (t.emuNumRecordStores >= EMU_MAX_RECORD_STOTES) throw RecordStoreFullException();
        // The links are a permutation of the slots: the first emuNumRecordStores entries are in
        // use and the rest are free, so the entry just past the used ones is a free slot.
        slot = t.emuRecordLinks[t.emuNumRecordStores];
        ++t.emuNumRecordStores;
        t.emuRecordNames[slot] = name;
        // One byte of value 0, not an empty vector: the store exists and has given out no id yet.
        t.emuRecordDatas[slot][0] = Bytes{0};
    }
    // Saves on every open, also when the store was already there.
    emuSaveRMS();
    // The object carries only the slot number, so two objects opened on one name work on the same
    // records.
    return std::make_unique<RecordStore>(slot);
}

std::unique_ptr<RecordStore> RecordStore::openRecordStore(const std::u16string& name, bool, int32_t,
                                                          bool) {
    debug(u"openRecordStore(" + name + u",flag, int, int) to be implemented!!!");
    return nullptr;
}

std::unique_ptr<RecordStore> RecordStore::openRecordStore(const std::u16string& name,
                                                          const std::u16string&,
                                                          const std::u16string&) {
    debug(u"openRecordStore(" + name + u", String, String) to be implemented!!!");
    return nullptr;
}

void RecordStore::deleteRecordStore(const std::u16string& name) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug(u"deleteRecordStore(" + name + u")");
    int32_t position = findStore(t, name);
    if (position < 0) throw RecordStoreNotFoundException();
    const int32_t slot = t.emuRecordLinks[position];
    // Objects still open on this slot now find no counter, so their addRecord() and
    // getNumRecords() throw until the slot is used again.
    t.emuRecordNames[slot].reset();
    for (Bytes& r : t.emuRecordDatas[slot]) Bytes().swap(r);
    --t.emuNumRecordStores;
    // The last position fills the gap and the freed slot goes just past the used part, which keeps
    // the links a permutation. With links 0, 1, 2, deleting position 0 gives 2, 1, 0 and a count
    // of 2, so the list order can change. Deleting the last position leaves the links as they
    // were.
    t.emuRecordLinks[position] = t.emuRecordLinks[t.emuNumRecordStores];
    t.emuRecordLinks[t.emuNumRecordStores] = slot;
    emuSaveRMS();
}

std::vector<std::u16string> RecordStore::listRecordStores() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug("listRecordStores()");
    std::vector<std::u16string> names;
    // The names are copies in list order, so the result can be used after the lock is released.
    names.reserve(static_cast<size_t>(std::max(t.emuNumRecordStores, 0)));
    for (int32_t i = 0; i < t.emuNumRecordStores; ++i) {
        names.push_back(t.emuRecordNames[t.emuRecordLinks[i]].value_or(u""));
    }
    return names;
}

// --- records ---------------------------------------------------------------------------

Bytes& RecordStore::record(Tables& t, int32_t recordId) {
    // The reference leads into the live tables, so it may be used only while the caller holds the
    // lock. The id is checked before it serves as an index.
    checkId(recordId);
    return t.emuRecordDatas[emuRecordStoreIndex][recordId];
}

int32_t RecordStore::addRecord(const Bytes& data, int32_t offset, int32_t numBytes) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug("addRecord(byte[], int, int)");
    Bytes& counterCell = record(t, 0);
    // An empty cell means that the store behind this object has been deleted.
    if (counterCell.empty()) throw base::ArrayIndexOutOfBoundsException("0");
    // A counter of 4 gives id 5. Deleting does not lower the counter, so an id is not handed out
    // twice within a store.
    const int32_t id = static_cast<uint8_t>(counterCell[0]) + 1;
    // Both checks come before the first change, so a full store or a bad range leaves the tables
    // and the file as they were.
    checkId(id);
    checkRange(data, offset, numBytes);
    t.emuRecordDatas[emuRecordStoreIndex][id].assign(data.begin() + offset,
                                                     data.begin() + offset + numBytes);
    // Ids above 127 are stored as negative bytes; each reader casts to uint8_t to get them back.
    counterCell[0] = static_cast<int8_t>(id);
    emuSaveRMS();
    return id;
}

void RecordStore::setRecord(int32_t recordId, const Bytes& newData, int32_t offset,
                            int32_t numBytes) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug("setRecord(int, byte[], int, int)");
    // The id is tested against the table first: one out of range gives an index exception, and
    // only 0 gives InvalidRecordIDException.
    Bytes& target = record(t, recordId);
    // Id 0 holds the store's counter; overwriting it would corrupt the store.
    if (recordId == 0) throw InvalidRecordIDException("0");
    checkRange(newData, offset, numBytes);
    target.assign(newData.begin() + offset, newData.begin() + offset + numBytes);
    emuSaveRMS();
}

void RecordStore::deleteRecord(int32_t recordId) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug("deleteRecord(int)");
    Bytes& target = record(t, recordId);
    if (recordId == 0) throw InvalidRecordIDException("0");
    // The cell is emptied but its id stays, so the other records keep theirs. It is saved with
    // length 0 and loads as an empty record.
    Bytes().swap(target);
    emuSaveRMS();
}

Bytes RecordStore::getRecord(int32_t recordId) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug("getRecord(int)");
    // Returns a copy, so the caller can change it without touching the store. An id that holds
    // nothing gives empty bytes, not an exception.
    return record(t, recordId);
}

int32_t RecordStore::getRecordSize(int32_t recordId) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug("getRecordSize(int)");
    return static_cast<int32_t>(record(t, recordId).size());
}

// Returns the counter, that is the highest id given out: after three adds and one deletion it is
// still 3.
int32_t RecordStore::getNumRecords() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    const Bytes& counterCell = record(t, 0);
    if (counterCell.empty()) throw base::ArrayIndexOutOfBoundsException("0");
    const int32_t count = static_cast<uint8_t>(counterCell[0]);
    debug("getNumRecords(): " + std::to_string(count));
    return count;
}

std::u16string RecordStore::getName() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Tables& t = tables();
    debug("getName()");
    // Read from the slot at each call, so it is empty once the store has been deleted.
    return t.emuRecordNames[emuRecordStoreIndex].value_or(u"");
}

// There is nothing to write or release: each change was saved when it was made, and the object
// remains usable.
void RecordStore::closeRecordStore() {
    debug("closeRecordStore()");
}

// --- operations without effect ------------------------------------------------------------

int32_t RecordStore::getRecord(int32_t, Bytes&, int32_t) {
    debug("getRecord(int, byte[], int) to be implemented!!!");
    return 0;
}

int32_t RecordStore::getNextRecordID() {
    debug("getNextRecordID() to be implemented!!!");
    return 0;
}

int32_t RecordStore::getSize() {
    debug("getSize() to be implemented!!!");
    return 0;
}

int32_t RecordStore::getSizeAvailable() {
    debug("getSizeAvailable() to be implemented!!!");
    return 0;
}

int32_t RecordStore::getVersion() {
    debug("getVersion() to be implemented!!!");
    return 0;
}

int64_t RecordStore::getLastModified() {
    debug("getLastModified() to be implemented!!!");
    return 0;
}

RecordEnumeration* RecordStore::enumerateRecords(RecordFilter*, RecordComparator*, bool) {
    debug("enumerateRecords() to be implemented!!!");
    return nullptr;
}

void RecordStore::addRecordListener(RecordListener*) {
    debug("addRecordListener() to be implemented!!!");
}

void RecordStore::removeRecordListener(RecordListener*) {
    debug("removeRecordListener() to be implemented!!!");
}

void RecordStore::setMode(int32_t, bool) {
    debug("setMode(int, boolean) to be implemented!!!");
}

}  // namespace rms
