// Export of all 143 rooms (ExportRooms: every room drawn and written as a PNG file, on one worker thread
// per core) against encoding the same 143 pictures as PNGs in memory on one thread. Wall time, as the
// export's point is to share the work between the cores; the baseline is divided by the workers used.
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "render/ExportRooms.h"
#include "render/RoomView.h"
#include "render/TileDraw.h"
#include "view/DocumentView.h"

#include <QBuffer>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

namespace korvu::bench {

namespace {

constexpr int32_t kRooms = offsets::kRoomCount;

// The workers ExportRooms starts when asked for one per core.
int32_t ExportWorkers() {
    return std::clamp(int32_t(std::thread::hardware_concurrency()), 1, kMaxExportWorkers);
}

// Every room of the demo image as the export draws it, shown opaque as the PNG stores it.
const std::vector<QImage>& RoomPictures() {
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> all;
        ImageDocument document;
        DocumentView view{document};
        if (!view.OpenImage(std::make_unique<TsnesROM>(DemoImageBytes(), "pictures.sfc")).ok) {
            return all;
        }
        const ExportOptions defaults;
        view.SetEntranceBlockset(defaults.entranceBlockset);
        view.SetShowFlags(defaults.showFlags);
        view.SetGridMode(defaults.grid);
        for (int32_t room = 0; room < kRooms; ++room) {
            view.ShowRoom(room);
            all.push_back(Opaque(RenderRoomView(view.Data(), view.Room(), view.Options())));
        }
        return all;
    }();
    return pictures;
}

void BM_EncodeRoomPngs(benchmark::State& state) {
    const std::vector<QImage>& pictures = RoomPictures();
    if (pictures.size() != size_t(kRooms)) {
        state.SkipWithError("cannot draw the demo rooms");
        return;
    }
    for (auto _ : state) {
        for (const QImage& picture : pictures) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!picture.save(&buffer, "PNG")) {
                state.SkipWithError("cannot encode a PNG");
                return;
            }
            benchmark::DoNotOptimize(png.data());
        }
    }
}

void BM_ExportAllRooms(benchmark::State& state) {
    const TsnesROM image(DemoImageBytes(), "export.sfc");
    const std::string folder = ScratchFolder() + "/export";
    for (auto _ : state) {
        const ExportResult result = ExportRooms(image, folder, ExportOptions{});
        if (!result.ok) {
            state.SkipWithError(("export failed: " + result.error).c_str());
            break;
        }
    }
    QDir(QString::fromStdString(folder)).removeRecursively();
}

} // namespace

void RegisterExportBenchmarks() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BM_EncodeRoomPngs", BM_EncodeRoomPngs)->Unit(benchmark::kMillisecond)->UseRealTime();
    RegisterBenchmark("BM_ExportAllRooms", BM_ExportAllRooms)->Unit(benchmark::kMillisecond)->UseRealTime();
    const int32_t workers = ExportWorkers();
    AddRatio({"export all rooms / (encode PNGs / " + std::to_string(workers) + ")", "BM_ExportAllRooms",
              "BM_EncodeRoomPngs", double(workers), 1.3, 0.0, Clock::Wall});
}

} // namespace korvu::bench
