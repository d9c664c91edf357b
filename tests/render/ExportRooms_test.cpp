// Writing room pictures when the disk fails: a PNG is written whole or not at all, a good file it would
// replace stays as it was, the failure names the file and the system's reason, and an export that stops
// part-way leaves only whole pictures and says how many it wrote. The failures come through the file
// operations seam (rom/AtomicFile.h), as a full disk, a failing flush or a refused rename give them.
#include "model/ScratchFiles.h"

#include "demo/DemoRom.h"
#include "gamedata/RoomGeometry.h"
#include "render/ExportRooms.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace korvu {
namespace {

using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

// File operations whose write fails with ENOSPC from the `failFrom`-th call on (counted from 0), after
// half of that chunk reached the disk, as a disk that fills up in the middle of a file does. Safe to call
// from the export's worker threads.
FileOps DiskFullFrom(int failFrom) {
    FileOps ops = RealFileOps();
    auto calls = std::make_shared<std::atomic<int>>(0);
    ops.write = [calls, failFrom](int fd, const void* bytes, size_t count) -> ssize_t {
        if ((*calls)++ < failFrom)
            return ::write(fd, bytes, count);
        [[maybe_unused]] const ssize_t half = ::write(fd, bytes, count / 2);
        errno = ENOSPC;
        return -1;
    };
    return ops;
}

FileOps Failing(const std::string& step, int error) {
    FileOps ops = RealFileOps();
    if (step == "sync")
        ops.sync = [error](int) {
            errno = error;
            return -1;
        };
    if (step == "rename")
        ops.rename = [error](const char*, const char*) {
            errno = error;
            return -1;
        };
    return ops;
}

const std::vector<uint8_t> kOldFile = {'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};

TEST(WritePng, AFailingDiskKeepsTheOldFileAndSaysWhy) {
    QImage bitmap(64, 48, QImage::Format_ARGB32);
    bitmap.fill(0xFF336699u);
    struct Case {
        const char* why;
        FileOps ops;
        const char* reason;
    };
    const Case cases[] = {
        {"disk full in the first write", DiskFullFrom(0), "No space left on device"},
        {"the flush fails", Failing("sync", EIO), "Input/output error"},
        {"the rename is refused", Failing("rename", EPERM), "Operation not permitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScratchFolder folder;
        const std::string path = folder.File("p.png");
        WriteWholeFile(path, kOldFile);
        std::string error;
        EXPECT_FALSE(WritePng(bitmap, path, &error, c.ops));
        EXPECT_EQ(error, "could not save " + path + ": " + c.reason);
        EXPECT_EQ(ReadWholeFile(path), kOldFile);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"p.png"}) << "no temporary file is left";
    }
    // And with the disk working, the picture replaces the old file whole.
    ScratchFolder folder;
    const std::string path = folder.File("p.png");
    WriteWholeFile(path, kOldFile);
    std::string error;
    ASSERT_TRUE(WritePng(bitmap, path, &error)) << error;
    const QImage written(QString::fromStdString(path));
    EXPECT_EQ(written.size(), bitmap.size());
    EXPECT_EQ(written.pixel(10, 10), 0xFF336699u);
}

TEST(ExportRooms, ADiskThatFillsUpStopsTheExportWithOnlyWholePicturesLeft) {
    const std::vector<uint8_t> demo = MakeDemoImage(false);
    const TsnesROM image(demo, "demo.sfc");
    ScratchFolder folder;
    // A picture of an earlier export that this one does not reach: it stays as it was.
    WriteWholeFile(folder.File(RoomPngName(142)), kOldFile);
    ExportOptions options;
    options.workers = 2;
    constexpr int kWrittenBeforeTheDiskFills = 3; // one write call per picture: each is far below 1 MiB
    options.fileOps = DiskFullFrom(kWrittenBeforeTheDiskFills);

    const ExportResult result = ExportRooms(image, folder.Path(), options);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.written, kWrittenBeforeTheDiskFills);
    EXPECT_TRUE(result.error.starts_with("could not save " + folder.Path() + "/room-")) << result.error;
    EXPECT_TRUE(result.error.ends_with(".png: No space left on device")) << result.error;

    int pictures = 0;
    for (const std::string& name : folder.Entries()) {
        SCOPED_TRACE(name);
        if (name == RoomPngName(142)) {
            EXPECT_EQ(ReadWholeFile(folder.File(name)), kOldFile);
            continue;
        }
        EXPECT_TRUE(name.starts_with("room-") && name.ends_with(".png")) << "no temporary file is left";
        const QImage picture(QString::fromStdString(folder.File(name)));
        EXPECT_EQ(picture.size(), QSize(kRoomPixels, kRoomPixels)) << "a whole picture";
        ++pictures;
    }
    EXPECT_EQ(pictures, result.written);
}

} // namespace
} // namespace korvu
