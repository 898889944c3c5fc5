/*
 * Collects one time per benchmark name as results arrive, then prints each pair's ratio against
 * its limit once the normal output is finished. The stored times are the only link between the two
 * steps.
 */
#include "bench/graphics/RatioReporter.h"

#include <cstdio>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // The median of the repetitions where there are some: the machines
        // are shared, and one slow repetition should not decide a ratio.
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            m_times[name] = run.GetAdjustedRealTime();
            // Marks the name so that a single run reported later cannot replace the median;
            // without a median, the last run counts.
            m_fromMedian.insert(name);
        } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                   !m_fromMedian.count(name)) {
            m_times[name] = run.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-44s %8s %8s\n", "ratio (ours / reference)", "measured", "limit");
    for (const Pair& p : m_pairs) {
        const auto a = m_times.find(p.ours), b = m_times.find(p.reference);
        // A pair with a side that was not run is left out, as is one whose reference time would
        // mean dividing by zero.
        if (a == m_times.end() || b == m_times.end() || b->second <= 0) continue;
        const double ratio = a->second / b->second;
        std::printf("%-44s %8.2f %8.2f %s\n", p.label.c_str(), ratio, p.limit,
                    ratio <= p.limit ? "ok" : "OVER");
    }
}

}  // namespace bench
