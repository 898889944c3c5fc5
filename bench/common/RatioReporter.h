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

  private:
    std::map<std::string, double> m_times;  // name -> real time per iteration
};

// main() of a benchmark program that reports ratios.
int runWithRatios(int argc, char** argv);

}  // namespace bench
