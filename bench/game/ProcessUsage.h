#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>

namespace bench {

// What a process has used by a moment, read from /proc: the CPU time of all
// its threads (ended ones included), the part of it spent in the threads of
// Mesa's llvmpipe rasteriser that are alive, and the context switches
// (voluntary and involuntary) of each of its live threads.
struct ProcessUsage {
    using Clock = std::chrono::steady_clock;

    Clock::time_point at;
    double cpuSeconds = 0;
    double rasteriserSeconds = 0;
    std::map<pid_t, long long> switchesByThread;

    // NotReached when the process is gone.
    static ProcessUsage of(pid_t pid);
    // The switches from one reading to a later one: those of the threads
    // alive at the later one, each from its count at the earlier one (zero
    // for a thread started in between). A thread that ended in between takes
    // the switches it made since the earlier reading with it.
    static long long switchesBetween(const ProcessUsage& earlier, const ProcessUsage& later);
};

}  // namespace bench
