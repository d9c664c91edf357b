// korvu_bench: every benchmark of KORVU in one binary, then a table of ratios to baselines measured in the
// same run (see RatioTable.h). Run it through scripts/bench, which builds Release and prints the table.
//
// The window benchmarks need a QApplication; Qt's offscreen platform is used unless another one is asked
// for, so no display is needed. Started with --korvu-memory=MODE the binary measures only its own
// resident memory (memory_bench.cpp) and exits. With --korvu-table-only only the ratio table is printed
// (Google Benchmark's --benchmark_out=FILE still writes every figure). With --korvu-peer the comparison
// of korvu-cli with Tiled's tmxrasterizer (peer_bench.cpp) runs as well.
#include "RatioTable.h"
#include "Suites.h"

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kTableOnlyOption = "--korvu-table-only";
constexpr const char* kPeerOption = "--korvu-peer";

} // namespace

namespace korvu::bench {

void KeepSettingsApart() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("KORVU-bench"));
    QCoreApplication::setApplicationName(QStringLiteral("korvu_bench"));
}

} // namespace korvu::bench

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const size_t optionLength = std::strlen(korvu::bench::kMemoryModeOption);
    bool tableOnly = false;
    bool peer = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], korvu::bench::kMemoryModeOption, optionLength) == 0) {
            return korvu::bench::RunMemoryMode(argc, argv, argv[i] + optionLength);
        }
        bool* flag = std::strcmp(argv[i], kTableOnlyOption) == 0 ? &tableOnly
                     : std::strcmp(argv[i], kPeerOption) == 0    ? &peer
                                                                 : nullptr;
        if (flag != nullptr) {
            *flag = true;
            std::copy(argv + i + 1, argv + argc, argv + i); // not one of Google Benchmark's options
            --argc;
            --i;
        }
    }

    QApplication application(argc, argv);
    korvu::bench::KeepSettingsApart();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    korvu::bench::RegisterOpenBenchmarks();
    korvu::bench::RegisterRedrawBenchmarks();
    korvu::bench::RegisterEditorBenchmarks();
    korvu::bench::RegisterSaveBenchmarks();
    korvu::bench::RegisterExportBenchmarks();
    korvu::bench::RegisterSpaceBenchmarks();
    korvu::bench::RegisterTileBenchmarks();
    if (peer) {
        korvu::bench::RegisterPeerBenchmarks();
    }
    korvu::bench::MeasureMemory();

    korvu::bench::RatioReporter reporter(tableOnly);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    korvu::bench::ReleaseWindows();
    benchmark::Shutdown();
    return 0;
}
