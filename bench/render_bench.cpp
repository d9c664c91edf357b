// How long the redraws take that painting triggers once per mouse event: the whole room view (both
// layers, objects, doors, sprite frames and names, grid) and a full tile-picker page, each measured
// against a memset of a bitmap of the same size in the same run. At the end the ratios are printed with
// their targets: a room redraw at most 10 memsets of the 512x512 bitmap, a picker page at most 10 memsets
// of its own.
//
// The room is demo-like but built in code: every 8x8 tile of every sheet filled, all 1311 16x16 tiles in
// use, both layers full, about 30 objects, 8 doors and 10 sprites.
#include "render/RoomView.h"
#include "render/TileBlit.h"
#include "render/TilePicker.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace korvu {
namespace {

// Deterministic pseudo-random numbers, so every run draws the same room.
class Lcg {
public:
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int32_t Below(int32_t bound) { return int32_t(Next() % uint32_t(bound)); }

private:
    uint32_t state = 12345;
};

constexpr int32_t kBenchRoom = kFirstRoomShown;

std::unique_ptr<RoomSession> DemoLikeSession() {
    auto session = std::make_unique<RoomSession>();
    Lcg random;
    global& globals = session->globals;
    Tvornrom& romData = session->romData;

    for (size_t i = 0; i < globals.palette.size(); ++i) {
        globals.palette[i] = i % 8 == 0 ? 0 : 0xFF000000u | (random.Next() & 0xF8F8F8u);
    }
    // Tiles of real graphics: mostly coloured, about one pixel in six transparent.
    romData.tiles8.resize(size_t(kTiles8Count));
    for (Ttile8x8& tile : romData.tiles8) {
        for (uint8_t& pixel : tile.pixels) {
            pixel = random.Below(6) == 0 ? 0 : uint8_t(1 + random.Below(7));
        }
    }
    globals.tile16Count = offsets::kTiles16MaxCount;
    romData.tiles16.resize(size_t(globals.tile16Count));
    for (Ttile16x16& tile : romData.tiles16) {
        for (int32_t& word : tile.tileWords) {
            word = int32_t(random.Next() & 0xFFFF);
        }
    }
    for (auto& layer : romData.workLayout) {
        for (auto& cell : layer) {
            for (int32_t& quadrant : cell) {
                quadrant = random.Below(globals.tile16Count);
            }
        }
    }
    for (auto& wall : romData.doorGfx) {
        for (Tdoor& door : wall) {
            for (int32_t& word : door.tileWords) {
                word = int32_t(random.Next() & 0xFFFF);
            }
        }
    }

    romData.rooms.resize(size_t(offsets::kRoomCount));
    Troom& room = romData.rooms[size_t(kBenchRoom)];
    for (auto* list : {&room.objects1, &room.objects2, &room.objects3}) {
        for (int i = 0; i < 10; ++i) {
            list->push_back(2 * random.Below(4096)); // anywhere in the picture
            list->push_back(random.Below(24));
        }
    }
    for (int i = 0; i < 8; ++i) {
        const int32_t type = 1 + random.Below(40);
        room.doors.push_back(type << 9 | random.Below(16) << 4 | random.Below(4));
    }
    for (int i = 0; i < 10; ++i) {
        room.sprites.push_back(
            {uint8_t(random.Below(256)), uint8_t(random.Below(32)), uint8_t(random.Below(32))});
    }

    globals.currentRoom = kBenchRoom;
    session->state.showFlags = kShowAll;
    session->state.gridMode = kGrid16;
    session->state.pickerPage = 0;
    session->state.selectedTile = 100;
    return session;
}

const RoomSession& Session() {
    static const std::unique_ptr<RoomSession> session = DemoLikeSession();
    return *session;
}

void MemsetBitmap(benchmark::State& state, int width, int height) {
    QImage bitmap(width, height, QImage::Format_ARGB32);
    uchar* bits = bitmap.bits();
    const size_t bytes = size_t(bitmap.sizeInBytes());
    for (auto _ : state) {
        std::memset(bits, 0, bytes);
        benchmark::DoNotOptimize(bits);
        benchmark::ClobberMemory();
    }
}

void BM_MemsetRoomBitmap(benchmark::State& state) {
    MemsetBitmap(state, kRoomPixels, kRoomPixels);
}
void BM_MemsetPickerBitmap(benchmark::State& state) {
    MemsetBitmap(state, kPickerWidth, kPickerHeight);
}

void BM_RedrawRoomView(benchmark::State& state) {
    const RoomSession& session = Session();
    for (auto _ : state) {
        QImage picture = RenderRoomView(session);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void BM_RedrawTilePicker(benchmark::State& state) {
    const RoomSession& session = Session();
    for (auto _ : state) {
        QImage picture = RenderTilePicker(session);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

BENCHMARK(BM_MemsetRoomBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawRoomView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemsetPickerBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawTilePicker)->Unit(benchmark::kMicrosecond);

// The room redraw once more with each of the other tile loops this processor has (BM_RedrawRoomView uses
// the best one), to show what a processor without it would see.
void RegisterOtherKernels() {
    const TileKernel best = SelectTileKernel(TileKernel::Plain);
    SelectTileKernel(best);
    for (const TileKernel kernel : {TileKernel::Plain, TileKernel::Avx2}) {
        if (kernel == best || !TileKernelSupported(kernel)) {
            continue;
        }
        const std::string name =
            std::string("BM_RedrawRoomView/") + (kernel == TileKernel::Plain ? "Plain" : "Avx2");
        benchmark::RegisterBenchmark(name.c_str(), [kernel, best](benchmark::State& state) {
            SelectTileKernel(kernel);
            BM_RedrawRoomView(state);
            SelectTileKernel(best);
        })->Unit(benchmark::kMicrosecond);
    }
}

// The console table, then each redraw against the memset of its bitmap.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // Processor time: the machines this runs on are shared, and waiting for a core is not drawing.
            const double time = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    medians[name] = time;
                }
                continue;
            }
            auto [place, added] = seconds.emplace(name, time);
            if (!added && time < place->second) {
                place->second = time; // the best of several repetitions
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // With repetitions, the medians; with aggregates only, nothing else is reported.
        for (const auto& [name, time] : medians) {
            seconds[name] = time;
        }
        std::printf("\n%-32s %-24s %8s %8s   (processor time)\n", "redraw", "against", "ratio", "target");
        for (const auto& [name, time] : seconds) {
            if (name.rfind("BM_RedrawRoomView", 0) == 0) {
                Ratio(name, "BM_MemsetRoomBitmap");
            }
        }
        Ratio("BM_RedrawTilePicker", "BM_MemsetPickerBitmap");
    }

private:
    void Ratio(const std::string& redraw, const std::string& memset) const {
        const auto drawn = seconds.find(redraw);
        const auto cleared = seconds.find(memset);
        if (drawn == seconds.end() || cleared == seconds.end() || cleared->second <= 0) {
            return; // filtered out of this run
        }
        const double ratio = drawn->second / cleared->second;
        std::printf("%-32s %-24s %8.2f %8s%s\n", redraw.c_str(), memset.c_str(), ratio, "<= 10",
                    ratio <= kTargetRatio ? "" : "  (over)");
    }

    static constexpr double kTargetRatio = 10.0;
    std::map<std::string, double> seconds; // per benchmark: seconds per iteration
    std::map<std::string, double> medians;
};

} // namespace
} // namespace korvu

int main(int argc, char** argv) {
    // Sprite names are drawn with the application font: a QGuiApplication must exist.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    korvu::RegisterOtherKernels();
    korvu::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
