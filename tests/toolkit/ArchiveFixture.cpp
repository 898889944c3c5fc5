/*
 * Installs a merged archive table for the lifetime of an object and builds big-endian test data.
 * Saved entries that are neither replaced nor removed are carried over, then the replacements are
 * appended.
 */
#include "tests/toolkit/ArchiveFixture.h"

#include <algorithm>

namespace toolkittest {

ArchiveOverride::ArchiveOverride(std::map<std::string, std::string> replaced,
                                 std::vector<std::string> removed)
    : m_saved(platform::Archive::entries()), m_data(std::move(replaced)) {
    for (const platform::ArchiveEntry& e : m_saved) {
        if (m_data.count(e.name) ||
            std::find(removed.begin(), removed.end(), e.name) != removed.end()) {
            continue;
        }
        m_table.push_back(e);
    }
    // The entries point into the strings of m_data, so the table is built from the member and
    // m_data must stay unchanged while installed.
    for (const auto& [name, bytes] : m_data) {
        m_table.push_back(
            {name.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    }
    platform::Archive::install(m_table.data(), m_table.size());
}

ArchiveOverride::~ArchiveOverride() {
    platform::Archive::install(m_saved.data(), m_saved.size());
}

std::string ArchiveOverride::builtIn(const std::string& name) {
    const platform::ArchiveEntry* e = platform::Archive::find(name);
    if (!e) return {};
    return std::string(reinterpret_cast<const char*>(e->data), e->size);
}

std::string be32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}

std::string be16(int32_t v) {
    return {char(v >> 8), char(v)};
}

// The length prefix counts bytes, not characters: "ab" becomes 00 02 61 62.
std::string utf(const std::string& s) {
    return be16(static_cast<int32_t>(s.size())) + s;
}

}  // namespace toolkittest
