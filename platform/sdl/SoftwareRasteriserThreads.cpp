#include "platform/sdl/SoftwareRasteriserThreads.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace platform {

namespace {
constexpr unsigned RASTERISER_THREADS = 4;
}

void limitSoftwareRasteriserThreads() {
    if (std::thread::hardware_concurrency() <= RASTERISER_THREADS) return;
    // Never overwrites: a value the user set stays.
    ::setenv("LP_NUM_THREADS", std::to_string(RASTERISER_THREADS).c_str(), 0);
}

}  // namespace platform
