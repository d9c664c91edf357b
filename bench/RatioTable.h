#pragma once
// The table printed at the end of a benchmark run: each figure as a ratio to a baseline measured in the
// same run on the same machine, against its target. Absolute times mean little on a shared, noisy
// machine; a ratio of two figures taken minutes apart on the same cores does.
//
// Each benchmark file adds its rows (AddRatio) while it registers its benchmarks; figures that are not
// times (resident memory) are added as notes (AddNote).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace korvu::bench {

// Which clock a ratio compares. Processor time (of the measuring thread) for work done on one core;
// wall time where waiting is the point (a flush to disk) or where several threads share the work; the
// processor time of the child processes a benchmark started (its "child_cpu" counter, seconds per
// iteration) where the work is another program's.
enum class Clock { Processor, Wall, ChildProcessor };

struct RatioRow {
    std::string what;             // what the row shows, in a few words
    std::string measured;         // benchmark name of the figure
    std::string baseline;         // benchmark name of what it is compared with
    double baselineDivisor = 1.0; // the baseline is divided by this first (cores used)
    double target = 0.0;          // the ratio must stay at or below this (0: shown for comparison only)
    double goal = 0.0;            // what we aim for, if lower than the target (0: none)
    Clock clock = Clock::Processor;
};

void AddRatio(RatioRow row);
// A line printed under the table, e.g. a memory figure that is not a benchmark.
void AddNote(std::string note);

// The console output of Google Benchmark, then the ratio table. With repetitions the medians are used,
// otherwise each benchmark's single figure.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With tableOnly, Google Benchmark's own lines are left out: only the ratio table is printed.
    explicit RatioReporter(bool tableOnly) : tableOnly(tableOnly) {}

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    bool tableOnly;
    struct Times {
        double processor = 0.0; // seconds per iteration
        double wall = 0.0;
        double children = 0.0; // the child_cpu counter, when the benchmark has one
    };
    std::map<std::string, Times> single;
    std::map<std::string, Times> medians;
};

} // namespace korvu::bench
