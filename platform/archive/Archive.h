#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/Streams.h"

namespace platform {

struct ArchiveEntry {
    const char* name;  // path inside the archive, no leading "/"
    const unsigned char* data;
    size_t size;
};

// The archive built into the executable (see cmake/Archive.cmake). Entries are
// looked up by their exact name.
class Archive {
  public:
    // Called once, before main, by the generated table of the archive linked
    // into the program.
    static bool link(const ArchiveEntry* entries, size_t count);
    // Puts other entries in the linked archive's place until the next reset of
    // the process state.
    static void install(const ArchiveEntry* entries, size_t count);

    static std::span<const ArchiveEntry> entries();
    static const ArchiveEntry* find(std::string_view name);
    // A stream over the entry's bytes, or nullptr when there is no such entry.
    static std::unique_ptr<base::InputStream> open(std::string_view name);
};

}  // namespace platform
