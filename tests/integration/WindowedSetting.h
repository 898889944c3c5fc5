#pragma once

#include <string>

namespace integration {

// Stores the host setting of a framed window in the folder's rms.dat, as a
// player who switched full screen off has it, so that a program started
// there opens its window framed and centred.
void storeWindowedSetting(const std::string& folder);

}  // namespace integration
