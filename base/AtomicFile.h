#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace base {

// Replaces the file with data so that a process killed at any instant leaves
// either the old or the new file whole: the data goes to a temporary file in
// the same folder ("<path>.<process id>.tmp"), reaches the disk, and is renamed
// over the old one. A path that is a symbolic link keeps being one: the file
// it leads to is replaced in its own folder (and made, when the link leads
// nowhere yet). Raises IOException on failure; the old file is then left as it
// was and the temporary file is gone.
void replaceFileAtomically(const std::string& path, std::span<const int8_t> data);

// Removes the temporary files that replacements of path left behind when
// their processes died mid-write (beside the file a link leads to). Those of live processes, this
// one's included, stay: their writers may be at work.
void removeAbandonedTemporaryFiles(const std::string& path);

// Removes the temporary file of a replacement under way and refuses later
// ones: the process is about to end, and would leave it behind.
void abandonReplacements();

}  // namespace base
