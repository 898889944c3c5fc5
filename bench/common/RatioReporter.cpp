/*
 * Collects one time per benchmark name while the normal console output runs, then pairs the names
 * by their ending once all runs are over. runWithRatios drives this and turns a recorded error
 * into the exit code.
 */
#include "bench/common/RatioReporter.h"

#include <cstdio>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) m_failed = true;
        if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
            // A later run of the same name replaces the earlier time. The time is in the
            // benchmark's own unit, so both halves of a pair need the same one.
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const auto& [name, time] : m_times) {
        const std::string suffix = "/ours";
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        std::string base = name.substr(0, name.size() - suffix.size());
        auto reference = m_times.find(base + "/reference");
        // A case without a usable reference, for instance one filtered out, prints no ratio.
        if (reference == m_times.end() || reference->second <= 0) continue;
        std::printf("ratio %s: %.2f\n", base.c_str(), time / reference->second);
    }
    std::fflush(stdout);
}

int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark that did not get where it drove the program is a failure,
    // not a missing line in the output.
    if (reporter.failed()) {
        std::fprintf(stderr, "a benchmark ended with an error\n");
        return 1;
    }
    return 0;
}

}  // namespace bench
