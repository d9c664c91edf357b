#include "render/ExportRooms.h"

#include "render/RoomView.h"
#include "render/TileDraw.h"
#include "rom/RomOffsets.h"

#include <QDir>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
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

// What the workers share: the next room to draw, how many are done, and the first failure.
class ExportJob {
public:
    ExportJob(const TsnesROM& image, const std::string& directory, const ExportOptions& options)
        : image(image), directory(directory), options(options) {}

    void Work() {
        RoomSession session;
        session.SetEntranceBlockset(options.entranceBlockset);
        const LoadResult loaded = session.OpenImage(std::make_unique<TsnesROM>(image.data, image.fileName));
        if (!loaded.ok) {
            Fail(loaded.error);
            return;
        }
        session.state.showFlags = options.showFlags;
        session.state.gridMode = options.gridMode;
        for (int32_t room = next++; room < kRoomCount && !stop; room = next++) {
            session.globals.currentRoom = room;
            session.ShowRoom();
            if (room == options.editedRoom) {
                session.romData.workLayout = options.editedLayout;
            }
            std::string error;
            const std::string path = ToUtf8(QDir(FromUtf8(directory)).filePath(FromUtf8(RoomPngName(room))));
            if (!WritePng(RenderRoomView(session), path, &error)) {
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

    const TsnesROM& image;
    const std::string directory;
    const ExportOptions options;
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

bool SavePng(const QImage& bitmap, QIODevice& device) {
    // Opaque() shows the bitmap as RGB32: the PNG holds red, green and blue only.
    return Opaque(bitmap).save(&device, "PNG");
}

bool WritePng(const QImage& bitmap, const std::string& path, std::string* error) {
    auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = path + ": " + ToUtf8(reason);
        return false;
    };
    QSaveFile file(FromUtf8(path));
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!SavePng(bitmap, file))
        return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                         : QStringLiteral("cannot write PNG"));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

ExportResult ExportRooms(const TsnesROM& image, const std::string& directory, const ExportOptions& options,
                         const ExportProgress& progress) {
    if (!QDir().mkpath(FromUtf8(directory))) {
        ExportResult result;
        result.error = directory + ": cannot create the folder";
        return result;
    }
    int32_t workers = options.workers > 0 ? options.workers : int32_t(std::thread::hardware_concurrency());
    workers = std::clamp(workers, 1, kMaxExportWorkers);
    ExportJob job(image, directory, options);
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

} // namespace korvu
