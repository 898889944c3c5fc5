#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"

namespace toolkittest {

// Puts entries in place of (or beside) those of the built-in archive for one
// test, and restores the built-in ones afterwards. An empty name list removes.
class ArchiveOverride {
  public:
    ArchiveOverride(std::map<std::string, std::string> replaced,
                    std::vector<std::string> removed = {});
    ~ArchiveOverride();
    ArchiveOverride(const ArchiveOverride&) = delete;
    ArchiveOverride& operator=(const ArchiveOverride&) = delete;

    // The bytes of a built-in entry.
    static std::string builtIn(const std::string& name);

  private:
    std::span<const platform::ArchiveEntry> m_saved;
    std::map<std::string, std::string> m_data;
    std::vector<platform::ArchiveEntry> m_table;
};

// Big-endian helpers for building files.
std::string be32(int32_t v);
std::string be16(int32_t v);
std::string utf(const std::string& s);

}  // namespace toolkittest
