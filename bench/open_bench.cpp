// Open: the whole load sequence of the demo image (DocumentView::Open: read the file, decode every table,
// show the first room) against reading the same file into memory the plain way. The file stays in the
// page cache, so both measure processor work, not the disk.
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "view/DocumentView.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace korvu::bench {

namespace {

void BM_ReadDemoFile(benchmark::State& state) {
    const std::string& path = DemoImagePath();
    for (auto _ : state) {
        const FileBytes file = ReadWholeFile(path);
        benchmark::DoNotOptimize(file.bytes.get());
        if (file.size != DemoImageBytes().size()) {
            state.SkipWithError("short read");
            break;
        }
    }
}

void BM_OpenDemo(benchmark::State& state) {
    const std::string& path = DemoImagePath();
    ImageDocument document;
    DocumentView view{document}; // opened again and again, as File > Open does in the editor
    for (auto _ : state) {
        const LoadResult result = view.Open(path);
        if (!result.ok || !result.warnings.empty()) {
            state.SkipWithError("the demo image did not open cleanly");
            break;
        }
        benchmark::DoNotOptimize(view.Data().rooms.data());
    }
}

} // namespace

void RegisterOpenBenchmarks() {
    benchmark::RegisterBenchmark("BM_ReadDemoFile", BM_ReadDemoFile)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OpenDemo", BM_OpenDemo)->Unit(benchmark::kMicrosecond);
    AddRatio(
        {"open demo / read the file", "BM_OpenDemo", "BM_ReadDemoFile", 1.0, 3.0, 0.0, Clock::Processor});
}

} // namespace korvu::bench
