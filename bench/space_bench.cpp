// The map of the image's space: `korvu-cli space` on the demo image against `korvu-cli info` of every room,
// both as whole processes (start, open the image, build and print the JSON).
#include "BenchFiles.h"
#include "ChildProcess.h"
#include "RatioTable.h"
#include "Suites.h"

namespace korvu::bench {

namespace {

constexpr int kChildRuns = 8; // processes started per repetition of each figure

void BM_CliSpaceDemo(benchmark::State& state) {
    TimeChildRuns(state, {KORVU_CLI_PATH, "space", DemoImagePath()});
}

void BM_CliInfoDemo(benchmark::State& state) {
    TimeChildRuns(state, {KORVU_CLI_PATH, "info", DemoImagePath()});
}

} // namespace

void RegisterSpaceBenchmarks() {
    struct Figure {
        const char* name;
        void (*function)(benchmark::State&);
    };
    for (const Figure& figure :
         {Figure{"BM_CliSpaceDemo", BM_CliSpaceDemo}, Figure{"BM_CliInfoDemo", BM_CliInfoDemo}}) {
        benchmark::RegisterBenchmark(figure.name, figure.function)
            ->UseManualTime()
            ->Iterations(kChildRuns)
            ->Unit(benchmark::kMillisecond);
    }
    AddRatio({"cli space, demo / cli info, demo", "BM_CliSpaceDemo", "BM_CliInfoDemo", 1.0, 1.5, 0.0,
              Clock::ChildProcessor});
}

} // namespace korvu::bench
