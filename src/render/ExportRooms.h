#pragma once
// Export of room pictures to PNG files: every room 0-142 drawn as the room view draws it, written as
// room-000.png ... room-142.png. Used by korvu-cli's export and by the editor's File > Export All Rooms.
//
// The image is loaded once and the rooms are drawn from that game data in parallel on a few worker
// threads (drawing only reads it), each holding only the room it draws; the caller's thread only waits
// and reports progress.
#include "render/RoomOnShow.h"
#include "rom/AtomicFile.h"

#include <QIODevice>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvu {

struct ExportOptions {
    int32_t entranceBlockset = kDefaultEntranceBlockset;
    uint32_t showFlags = kShowAll;
    GridMode grid = GridMode::None;
    int32_t workers = 0; // threads; 0 = one per processor core (at most kMaxExportWorkers)
    // The editor's rooms with pending edits (layout and what they hold), each as the room view shows it:
    // these rooms are drawn so, instead of as stored.
    std::vector<RoomOnShow> editedRooms;
    // How the files are written: the system's calls, or a test's, called from the worker threads.
    FileOps fileOps = RealFileOps();
};

struct ExportResult {
    bool ok = false;        // every room was written
    bool cancelled = false; // the progress callback asked to stop
    int32_t written = 0;    // PNG files written
    std::string error;      // the first failure, naming the file and the reason, when !ok and !cancelled
};

inline constexpr int32_t kMaxExportWorkers = 8;

// Called on the caller's thread after each room with the number of rooms done and the total; returning
// false stops the export after the rooms being drawn.
using ExportProgress = std::function<bool(int32_t done, int32_t total)>;

// "room-007.png": the file name of a room's picture.
std::string RoomPngName(int32_t room);

// Writes a bitmap as an opaque RGB PNG (the alpha byte is not shown and is dropped), through the same
// crash-safe path as the ROM image (rom/AtomicFile.h): the file appears whole or not at all, an existing
// file stays as it was on any failure, and `error` reads "could not save PATH: <the system's reason>".
bool WritePng(const QImage& bitmap, const std::string& path, std::string* error,
              const FileOps& ops = RealFileOps());

// Called on a worker thread with each room's picture as the room view draws it; several rooms are handed
// over at once from different threads. Returning false stops the work; `error` then says why.
using RoomPictureSink = std::function<bool(int32_t room, const QImage& view, std::string* error)>;

// Draws every room of `image` (an image that opens without error) under `options` on worker threads and
// hands each picture to `sink`. `written` counts the rooms the sink took. The shared core of the PNG
// export and the dungeon map.
ExportResult RenderEveryRoom(const TsnesROM& image, const ExportOptions& options, const RoomPictureSink& sink,
                             const ExportProgress& progress = {});
// The same from game data loaded already (korvu-cli's document, which nothing changes meanwhile): no
// second load. The workers only read it.
ExportResult RenderEveryRoom(const GameData& data, const ExportOptions& options, const RoomPictureSink& sink,
                             const ExportProgress& progress = {});
// Encodes a bitmap as the opaque RGB PNG that WritePng writes, into `device` (open for writing).
bool SavePng(const QImage& bitmap, QIODevice& device);

// Draws every room of `image` (an image that opens without error) under `options` and writes the PNGs
// into `directory`, which is created when missing. The first failure stops the export: the rooms being drawn
// at that moment are finished, and every file in the folder is a whole PNG, new or as it was before.
ExportResult ExportRooms(const TsnesROM& image, const std::string& directory, const ExportOptions& options,
                         const ExportProgress& progress = {});
// The same from game data loaded already, as RenderEveryRoom's.
ExportResult ExportRooms(const GameData& data, const std::string& directory, const ExportOptions& options,
                         const ExportProgress& progress = {});

} // namespace korvu
