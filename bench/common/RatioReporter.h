#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench {

// Console output as usual, and at the end one line per pair of benchmarks
// named "<case>/ours" and "<case>/reference": "ratio <case>: ours / reference".
class RatioReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    // Whether any run ended with an error.
    bool failed() const { return m_failed; }

  private:
    std::map<std::string, double> m_times;  // name -> real time per iteration
    bool m_failed = false;
};

// main() of a benchmark program that reports ratios; nonzero when a run
// ended with an error.
int runWithRatios(int argc, char** argv);

}  // namespace bench
