/*
 * Adds up the differences between pairs of usage readings and tracks the longest unbroken stretch.
 */
#include "bench/game/UsageTotals.h"

#include <algorithm>
#include <chrono>

namespace bench {

void UsageTotals::add(const ProcessUsage& earlier, const ProcessUsage& later) {
    const double seconds = std::chrono::duration<double>(later.at - earlier.at).count();
    wallSeconds += seconds;
    m_stretchSeconds += seconds;
    // Two steps of 0.25 s, a gap and one more step leave 0.5 here and 0.75 in wallSeconds.
    longestStretchSeconds = std::max(longestStretchSeconds, m_stretchSeconds);
    cpuSeconds += later.cpuSeconds - earlier.cpuSeconds;
    rasteriserSeconds += later.rasteriserSeconds - earlier.rasteriserSeconds;
    contextSwitches += double(ProcessUsage::switchesBetween(earlier, later));
}

}  // namespace bench
