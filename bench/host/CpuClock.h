#pragma once

#include <cstdint>

namespace bench {

// CPU time used so far by this process, all its threads included.
int64_t processCpuNanos();
// CPU time used so far by the calling thread alone.
int64_t threadCpuNanos();
// CPU time used so far by the X server that $DISPLAY names, when it runs on
// this machine as an Xvfb we can find; -1 otherwise.
int64_t displayServerCpuNanos();

}  // namespace bench
