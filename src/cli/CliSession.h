#pragma once
// The editing view as korvu-cli drives it: opening the image exactly as File > Open does, then showing
// a room, Copy Room and painting exactly as the editor's window does, through DocumentView.
#include "cli/RoomOptions.h"
#include "view/DocumentView.h"

#include <QImage>
#include <QString>

namespace korvu::cli {

// Locked: the file's lock is taken before it is read and held while the view lives
// (DocumentView::OpenLocked), for a run that writes back into it.
enum class OpenMode { Read, Locked };

// The load sequence on `path`. On failure prints the one-line reason (naming the file) on stderr and
// returns false. What the load found wrong with the image's content goes to stderr as warnings.
bool OpenImage(DocumentView& view, const QString& path, OpenMode mode = OpenMode::Read);
// The same report for any load: the error, or the warnings naming `path`. Returns result.ok.
bool ReportLoad(const LoadResult& result, const QString& path);

// Starts the QGuiApplication when the room view of the room on show draws sprite names (sprites shown and
// the room has some), or when `anyRoom` and sprites are shown.
void StartGuiForNames(const DocumentView& view, bool anyRoom = false);

// A picture as a PNG where -o says: a file, or stdout for `-o -`. On failure prints the one-line reason
// (naming the file) on stderr and returns false.
bool WritePicture(const QImage& bitmap, const CommandLine& line);
// A picture as a PNG file at `path`, written whole or not at all. On failure prints the one-line reason
// (naming the file) on stderr and returns false.
bool WritePngFile(const QImage& bitmap, const QString& path);

// The entrance blockset, the room shown (header, sheet slots and palette composed, work layout filled),
// then Copy Room and the paints in order, and the view state (show flags, grid, picker page and
// selected tile) the options give.
void PrepareRoom(DocumentView& view, const RoomOptions& options);

// korvu-cli edit's content edits, in order, after PrepareRoom. An edit that cannot be made is a usage error
// ("OPTION: why", reported) and false: the caller writes nothing. Then one note on stderr per table the
// edits changed that other rooms share ("room N shares its objects with rooms A, B").
bool ApplyContentEdits(DocumentView& view, const CommandLine& line, const RoomOptions& options);

} // namespace korvu::cli
