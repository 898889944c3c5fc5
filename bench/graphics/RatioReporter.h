#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Console output as usual, then one line per pair: the project's time over
// the reference's, both measured in this run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string label, ours, reference;
        double limit;
    };
    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_times;
    std::set<std::string> m_fromMedian;
};

}  // namespace bench
