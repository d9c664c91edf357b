#pragma once
// The path korvu-cli's drawing commands (render, picker, export, map) share: their command line read,
// the image opened as File > Open does, then what each draws, written where -o says. Each command names
// only what differs: its usage and help, its options, and what it draws from the open image.
#include "cli/CommandLine.h"
#include "cli/RoomOptions.h"
#include "render/ExportRooms.h"
#include "view/DocumentView.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace korvu::cli {

struct DrawingCommand {
    QString usage = {};       // after "Usage: korvu-cli "
    QString description = {}; // the help's paragraph
    // The options after the ROM argument, in the order the help lists them, and the -o option last.
    std::vector<QCommandLineOption> options = {};
    bool paints = false;       // --paint and --paint-cell come after `options`
    bool roomRequired = false; // --room must be given
    QCommandLineOption output = option::Output(QString(), QString());
    // Non-empty for a command that writes more than one PNG: `-o -` is then a usage error naming this.
    QString notForStdout = {};
    // The command's own options, read after the shared ones and before the image is opened. False after
    // a usage error, which it has reported.
    std::function<bool(CommandLine& line)> readOwnOptions = {};
};

// What the command does once its options are read, the image is open and every --paint's tile is one the
// image has. Returns the exit status.
using DrawStep = std::function<int(DocumentView& view, const RoomOptions& options, const CommandLine& line)>;

// Parses `arguments` (help and usage errors answered), reads the shared options, opens the ROM (a failure
// reported, naming the file), checks the paints' tiles against it, then runs `draw`. Returns the exit status.
int RunDrawingCommand(const QStringList& arguments, const DrawingCommand& command, const DrawStep& draw);

// -o OUT.png for a command that writes one PNG: a file, or standard output for `-o -`.
QCommandLineOption OnePngOutput();

// A command that draws one picture of the room on show: the room shown as the options say (entrance
// blockset, Copy Room, paints, show flags, grid, picker page and selected tile), then `picture` of it
// written as one PNG to the file or to stdout.
int RunRoomPictureCommand(const QStringList& arguments, const DrawingCommand& command,
                          const std::function<QImage(const DocumentView& view)>& picture);

// The dungeon drawings' options (export, map) from the shared ones.
ExportOptions ExportOptionsOf(const RoomOptions& options);

} // namespace korvu::cli
