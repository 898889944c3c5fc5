#pragma once

#include "bench/game/ProcessUsage.h"

namespace bench {

// What a process used over the stretches of time that a benchmark counts,
// added up from readings taken one after another, and its rates per wall
// second over them.
class UsageTotals {
  public:
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double rasteriserSeconds = 0;
    double contextSwitches = 0;
    // The longest run of counted time without a gap.
    double longestStretchSeconds = 0;

    // Counts the time from one reading to the next, as part of the current
    // stretch.
    void add(const ProcessUsage& earlier, const ProcessUsage& later);
    // What is counted next starts a new stretch.
    void endStretch() { m_stretchSeconds = 0; }

    double cpuPerSecond() const { return wallSeconds > 0 ? cpuSeconds / wallSeconds : 0; }
    double rasteriserPerSecond() const {
        return wallSeconds > 0 ? rasteriserSeconds / wallSeconds : 0;
    }
    double switchesPerSecond() const { return wallSeconds > 0 ? contextSwitches / wallSeconds : 0; }

  private:
    double m_stretchSeconds = 0;
};

}  // namespace bench
