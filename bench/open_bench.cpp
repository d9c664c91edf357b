// Open: the whole load sequence of the demo image (DocumentView::Open: read the file, decode every table,
// show the first room) against reading the same file into memory the plain way. The file stays in the
// page cache, so both measure processor work, not the disk.
//
// Apply Patch of the largest IPS a patch file may be: 64 MiB of run-length records, 8.4 million runs of
// 65,535 bytes each over the same bytes, against reading that patch file; and the pending runs of
// ApplyIps against their plain twin, which fills every run as it comes, on 8,400 of those records.
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "rom/Patch.h"
#include "view/DocumentView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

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

constexpr size_t kLargestIpsRuns = (64u << 20) / 8 - 1; // "PATCH", 8 bytes a run, "EOF": 64 MiB
constexpr size_t kTwinRuns = 8400;
constexpr uint32_t kRunOffset = 0x1F0000; // in the demo image's unused space
constexpr uint8_t kRunValue = 0xFF;

// An IPS patch of `runs` records, each a run of 65,535 bytes of kRunValue at kRunOffset.
std::vector<uint8_t> RunsOverTheSameBytes(size_t runs) {
    std::vector<uint8_t> patch{'P', 'A', 'T', 'C', 'H'};
    patch.reserve(5 + runs * 8 + 3);
    for (size_t i = 0; i < runs; ++i)
        patch.insert(patch.end(), {uint8_t(kRunOffset >> 16), uint8_t(kRunOffset >> 8), uint8_t(kRunOffset),
                                   0, 0, 0xFF, 0xFF, kRunValue});
    patch.insert(patch.end(), {'E', 'O', 'F'});
    return patch;
}

const std::vector<uint8_t>& LargestIps() {
    static const std::vector<uint8_t> patch = RunsOverTheSameBytes(kLargestIpsRuns);
    return patch;
}

void BM_ReadLargestIps(benchmark::State& state) {
    static const std::string path = [] {
        const std::string file = ScratchFolder() + "/runs.ips";
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(LargestIps().data()), std::streamsize(LargestIps().size()));
        return file;
    }();
    for (auto _ : state) {
        const FileBytes file = ReadWholeFile(path);
        benchmark::DoNotOptimize(file.bytes.get());
        if (file.size != LargestIps().size()) {
            state.SkipWithError("short read");
            break;
        }
    }
}

void BM_ApplyLargestIps(benchmark::State& state) {
    const std::vector<uint8_t>& patch = LargestIps();
    for (auto _ : state) {
        const PatchApplied applied = ApplyPatch(DemoImageBytes(), patch, "demo.sfc", "runs.ips");
        if (!applied.ok) {
            state.SkipWithError(applied.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(applied.image.data());
    }
}

template <bool plain> void BM_ApplyRuns(benchmark::State& state) {
    const std::vector<uint8_t> patch = RunsOverTheSameBytes(kTwinRuns);
    const std::vector<uint8_t>& image = DemoImageBytes();
    for (auto _ : state) {
        const PatchApplied applied = plain ? ApplyIpsPlain(image, patch, "runs.ips", kMaxImageSize)
                                           : ApplyIps(image, patch, "runs.ips", kMaxImageSize);
        if (!applied.ok) {
            state.SkipWithError(applied.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(applied.image.data());
    }
}

} // namespace

void RegisterOpenBenchmarks() {
    benchmark::RegisterBenchmark("BM_ReadDemoFile", BM_ReadDemoFile)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OpenDemo", BM_OpenDemo)->Unit(benchmark::kMicrosecond);
    AddRatio(
        {"open demo / read the file", "BM_OpenDemo", "BM_ReadDemoFile", 1.0, 3.0, 0.0, Clock::Processor});
    benchmark::RegisterBenchmark("BM_ReadLargestIps", BM_ReadLargestIps)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ApplyLargestIps", BM_ApplyLargestIps)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ApplyRunsPending", BM_ApplyRuns<false>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ApplyRunsPlain", BM_ApplyRuns<true>)->Unit(benchmark::kMicrosecond);
    // Well under a second in korvu-cli: a few reads of the file (filling every run: about 800).
    AddRatio({"apply 64 MiB IPS of 8.4M runs / read it", "BM_ApplyLargestIps", "BM_ReadLargestIps", 1.0, 10.0,
              0.0, Clock::Processor});
    AddRatio({"apply 8,400 runs: pending / plain twin", "BM_ApplyRunsPending", "BM_ApplyRunsPlain", 1.0, 0.0,
              0.0, Clock::Processor});
}

} // namespace korvu::bench
