#include "render/ExportRooms.h"

#include "render/PngEncoder.h"
#include "render/RoomView.h"
#include "render/TileDraw.h"
#include "rom/AtomicFile.h"
#include "rom/RomOffsets.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace korvu {

namespace {

constexpr int32_t kRoomCount = offsets::kRoomCount;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// What the workers share: the game data they draw from (read only: drawing is a function of const game
// data), the next room to draw, how many are done, and the first failure.
class ExportJob {
public:
    ExportJob(const GameData& data, const ExportOptions& options, const RoomPictureSink& sink)
        : data(data), options(options), sink(sink) {}

    void Work() {
        const ViewOptions view{options.showFlags, kLayerBG1, options.grid};
        const int32_t entranceBlockset = std::clamp(options.entranceBlockset, 0, kMaxEntranceBlockset);
        for (int32_t room = next++; room < kRoomCount && !stop; room = next++) {
            const auto edited =
                std::find_if(options.editedRooms.begin(), options.editedRooms.end(),
                             [room](const RoomOnShow& shown) { return shown.number == room; });
            const QImage picture = RenderRoomView(
                data, edited != options.editedRooms.end() ? *edited : ShownRoom(data, room, entranceBlockset),
                view);
            std::string error;
            if (!sink(room, picture, &error)) {
                Fail(error);
                return;
            }
            const std::lock_guard lock(mutex);
            ++done;
            changed.notify_all();
        }
    }

    // Waits for the workers on the caller's thread, reporting each finished room.
    void Report(const ExportProgress& progress, int32_t workers) {
        std::unique_lock lock(mutex);
        int32_t reported = 0;
        while (true) {
            changed.wait(lock, [&] { return done != reported || finished == workers; });
            if (done != reported) {
                reported = done;
                if (progress) {
                    lock.unlock();
                    const bool goOn = progress(reported, kRoomCount);
                    lock.lock();
                    if (!goOn && !stop) {
                        stop = true;
                        cancelled = true;
                    }
                }
                continue;
            }
            return;
        }
    }

    void WorkerDone() {
        const std::lock_guard lock(mutex);
        ++finished;
        changed.notify_all();
    }

    ExportResult Result() {
        const std::lock_guard lock(mutex);
        ExportResult result;
        result.written = done;
        result.error = error;
        result.cancelled = cancelled && error.empty();
        result.ok = error.empty() && done == kRoomCount;
        return result;
    }

private:
    void Fail(const std::string& why) {
        const std::lock_guard lock(mutex);
        if (error.empty())
            error = why;
        stop = true;
        changed.notify_all();
    }

    const GameData& data;
    const ExportOptions options;
    const RoomPictureSink& sink;
    std::atomic<int32_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    int32_t done = 0;
    int32_t finished = 0;
    bool cancelled = false;
    std::string error;
};

} // namespace

std::string RoomPngName(int32_t room) {
    char name[32];
    std::snprintf(name, sizeof name, "room-%03d.png", int(room));
    return name;
}

namespace {

// Whether `bitmap` is already what Opaque makes of it (Format_RGB32, every alpha byte 0xFF), as the dungeon
// map is: then it is encoded as it is, without a copy as large as itself.
bool IsOpaque(const QImage& bitmap) {
    if (bitmap.format() != QImage::Format_RGB32)
        return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        if (!std::all_of(row, row + bitmap.width(), [](QRgb pixel) { return qAlpha(pixel) == 0xFF; }))
            return false;
    }
    return true;
}

} // namespace

bool SavePng(const QImage& bitmap, QIODevice& device) {
    // Opaque() shows the bitmap as RGB32: the PNG holds red, green and blue only. Qt's writer makes the
    // files our encoder does not reproduce (tiny pictures).
    const QImage shown = IsOpaque(bitmap) ? bitmap : Opaque(bitmap);
    if (const std::optional<QByteArray> encoded = EncodeOpaquePng(shown))
        return device.write(*encoded) == encoded->size();
    return shown.save(&device, "PNG");
}

bool WritePng(const QImage& bitmap, const std::string& path, std::string* error, const FileOps& ops) {
    // The PNG is encoded in memory first: the encoder then never meets a failing disk (whose errors it
    // would print, and which it could not report reliably), and the file is written as the ROM is, whole
    // or not at all, keeping the old file on any failure and saying why.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!SavePng(bitmap, buffer)) {
        if (error != nullptr)
            *error = "could not save " + path + ": cannot encode the picture as PNG";
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(encoded.constData());
    return AtomicWriteFile(path, std::span(bytes, size_t(encoded.size())), error, ops);
}

namespace {

// `work` done on the tables of a copy of `image`, loaded anew (the caller's tables may hold drafts); a load
// that fails is the result.
template <typename Work> ExportResult OnLoadedCopy(const TsnesROM& image, Work&& work) {
    GameData data;
    const LoadResult loaded = data.LoadImage(std::make_unique<TsnesROM>(image.data, image.FileName()));
    if (!loaded.ok) {
        ExportResult failed;
        failed.error = loaded.error;
        return failed;
    }
    return work(data);
}

} // namespace

ExportResult RenderEveryRoom(const TsnesROM& image, const ExportOptions& options, const RoomPictureSink& sink,
                             const ExportProgress& progress) {
    return OnLoadedCopy(image,
                        [&](const GameData& data) { return RenderEveryRoom(data, options, sink, progress); });
}

ExportResult RenderEveryRoom(const GameData& data, const ExportOptions& options, const RoomPictureSink& sink,
                             const ExportProgress& progress) {
    int32_t workers = options.workers > 0 ? options.workers : int32_t(std::thread::hardware_concurrency());
    workers = std::clamp(workers, 1, kMaxExportWorkers);
    // The workers share the one game data: a copy of the tables per worker would multiply the memory of a
    // large image by the number of cores.
    ExportJob job(data, options, sink);
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers));
    for (int32_t i = 0; i < workers; ++i) {
        threads.emplace_back([&job] {
            job.Work();
            job.WorkerDone();
        });
    }
    job.Report(progress, workers);
    for (std::thread& thread : threads)
        thread.join();
    return job.Result();
}

ExportResult ExportRooms(const TsnesROM& image, const std::string& directory, const ExportOptions& options,
                         const ExportProgress& progress) {
    return OnLoadedCopy(
        image, [&](const GameData& data) { return ExportRooms(data, directory, options, progress); });
}

ExportResult ExportRooms(const GameData& data, const std::string& directory, const ExportOptions& options,
                         const ExportProgress& progress) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(directory), failure);
    if (failure) {
        ExportResult result;
        result.error = "could not create the folder " + directory + ": " + failure.message();
        return result;
    }
    const QDir folder(FromUtf8(directory));
    const RoomPictureSink writePng = [&folder, &options](int32_t room, const QImage& view,
                                                         std::string* error) {
        return WritePng(view, ToUtf8(folder.filePath(FromUtf8(RoomPngName(room)))), error, options.fileOps);
    };
    return RenderEveryRoom(data, options, writePng, progress);
}

} // namespace korvu
