#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace base {

// Replaces the file with data so that a process killed at any instant leaves
// either the old or the new file whole: the data goes to a temporary file in
// the same folder, reaches the disk, and is renamed over the old one.
// Raises IOException on failure; the old file is then left as it was.
void replaceFileAtomically(const std::string& path, std::span<const int8_t> data);

}  // namespace base
