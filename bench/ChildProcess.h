#pragma once
// Programs timed as whole processes (korvu-cli, the peer): each iteration starts the program once and
// waits for it. The ratio table compares the children's processor time (user + system, from wait4), which
// a loaded machine disturbs least, kept in the counter kChildCpuCounter; the wall time is the iteration's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace korvu::bench {

inline constexpr const char* kChildCpuCounter = "child_cpu";

struct ChildTimes {
    bool ok = false; // started and exited with status 0
    double wall = 0.0;
    double processor = 0.0;
};

// Starts `arguments` (the program looked up in PATH) with stdout and stderr on /dev/null and waits for it.
ChildTimes RunChild(const std::vector<std::string>& arguments);
// Runs `arguments` once per iteration (registered with UseManualTime); a run that fails stops the
// benchmark with an error.
void TimeChildRuns(benchmark::State& state, const std::vector<std::string>& arguments);

} // namespace korvu::bench
