/*
 * Serves named byte blocks from a table in memory as input streams. A lookup goes through the
 * replacement table in the process state if one was installed, otherwise through the linked table.
 * Neither tables nor bytes are copied, so both must outlive every entry pointer and stream handed
 * out.
 */
#include "platform/archive/Archive.h"

#include <algorithm>
#include <cstring>

#include "base/Errors.h"
#include "base/ProcessState.h"

namespace platform {
namespace {

// The archive linked into the program, registered once before main; it
// stays for the whole process.
std::span<const ArchiveEntry>& linked() {
    // Constant initialization means no later start-up code can overwrite a table registered before
    // main.
    static constinit std::span<const ArchiveEntry> table;
    return table;
}

// Another archive put in its place (a test's own entries), in the process
// state, so that a reset returns to the linked one.
struct ReplacedArchive {
    bool replaced = false;
    std::span<const ArchiveEntry> table;
};

std::span<const ArchiveEntry> installed() {
    const ReplacedArchive& replacement = base::ProcessState::of<ReplacedArchive>();
    // The flag decides, not the table's size, so an empty replacement still hides the linked
    // archive.
    return replacement.replaced ? replacement.table : linked();
}

std::span<const ArchiveEntry> realEntries(const ArchiveEntry* entries, size_t count) {
    // A first entry without a name stands for an empty table, whatever the count says.
    return std::span<const ArchiveEntry>(entries, (count > 0 && entries[0].name) ? count : 0);
}

class EntryStream final : public base::InputStream {
  public:
    explicit EntryStream(const ArchiveEntry& entry) : m_entry(entry) {}

    int32_t read(int8_t* buffer, int32_t count) override {
        if (m_closed) throw base::IOException("Stream closed");
        // Checked before the end of data, so a request for zero bytes gives 0 even there, not -1.
        if (count <= 0) return 0;
        if (m_position >= m_entry.size) return -1;
        size_t n = std::min(static_cast<size_t>(count), m_entry.size - m_position);
        std::memcpy(buffer, m_entry.data + m_position, n);
        m_position += n;
        return static_cast<int32_t>(n);
    }

    int64_t skip(int64_t count) override {
        if (m_closed) throw base::IOException("Stream closed");
        if (count <= 0) return 0;
        // Stops at the end: with 10 bytes and position 7, skipping 5 moves by 3 and returns 3.
        size_t n = std::min(static_cast<size_t>(count), m_entry.size - m_position);
        m_position += n;
        return static_cast<int64_t>(n);
    }

    int32_t available() override {
        return m_closed ? 0 : static_cast<int32_t>(m_entry.size - m_position);
    }

    void close() override { m_closed = true; }

  private:
    // Refers to the table's own entry, so installing another table does not disturb a stream
    // already open.
    const ArchiveEntry& m_entry;
    size_t m_position = 0;
    bool m_closed = false;
};

}  // namespace

bool Archive::link(const ArchiveEntry* entries, size_t count) {
    linked() = realEntries(entries, count);
    return true;
}

void Archive::install(const ArchiveEntry* entries, size_t count) {
    ReplacedArchive& replacement = base::ProcessState::of<ReplacedArchive>();
    replacement.table = realEntries(entries, count);
    replacement.replaced = true;
}

std::span<const ArchiveEntry> Archive::entries() {
    return installed();
}

const ArchiveEntry* Archive::find(std::string_view name) {
    // Linear search; of two entries with the same name the first wins.
    for (const ArchiveEntry& e : installed()) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

std::unique_ptr<base::InputStream> Archive::open(std::string_view name) {
    const ArchiveEntry* e = find(name);
    if (!e) return nullptr;
    return std::make_unique<EntryStream>(*e);
}

}  // namespace platform
