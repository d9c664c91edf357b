/*
 * Takes a drawing command from its argument list to an exit status. Mistakes that can be seen
 * without the image are answered before the ROM is opened, paint tiles are checked once its tile
 * count is known, and only then does the caller's draw step run. The room picture form reuses that
 * path with a step that prepares the room and writes one PNG.
 */
#include "cli/DrawingCommand.h"

#include "cli/CliExit.h"
#include "cli/CliSession.h"

namespace korvu::cli {

namespace {

const QString kOutput = QStringLiteral("output");

} // namespace

int RunDrawingCommand(const QStringList& arguments, const DrawingCommand& command, const DrawStep& draw) {
    CommandLine line(command.usage, command.description);
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    for (const QCommandLineOption& option : command.options)
        line.AddOption(option);
    if (command.paints)
        AddPaintOptions(line);
    line.AddOption(command.output);
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    RoomOptions options;
    // The chain stops at the first check that fails, so readOwnOptions, which may be unset, runs
    // only after the shared options, -o and the stdout check have passed.
    if (!ReadRoomOptions(line, command.roomRequired, options) || !line.Require(kOutput) ||
        (!command.notForStdout.isEmpty() && !RefuseStdoutOutput(line, command.notForStdout)) ||
        (command.readOwnOptions && !command.readOwnOptions(line)))
        return kExitUsage;
    ImageDocument document;
    DocumentView view(document);
    if (!OpenImage(view, line.Positional()))
        return kExitFailure;
    if (!CheckPaintTiles(line, options, view.Data().Tile16Count()))
        return kExitUsage;
    return draw(view, options, line);
}

QCommandLineOption OnePngOutput() {
    return option::Output(QStringLiteral("OUT.png"),
                          QStringLiteral("The PNG file to write; - writes it to standard output."));
}

int RunRoomPictureCommand(const QStringList& arguments, const DrawingCommand& command,
                          const std::function<QImage(const DocumentView& view)>& picture) {
    // The step may hold picture by reference because it runs before RunDrawingCommand returns.
    return RunDrawingCommand(
        arguments, command,
        [&picture](DocumentView& view, const RoomOptions& options, const CommandLine& line) {
            PrepareRoom(view, options);
            return WritePicture(picture(view), line) ? kExitOk : kExitFailure;
        });
}

ExportOptions ExportOptionsOf(const RoomOptions& options) {
    ExportOptions exportOptions;
    exportOptions.entranceBlockset = options.entranceBlockset;
    exportOptions.showFlags = options.showFlags;
    exportOptions.grid = options.grid;
    return exportOptions;
}

} // namespace korvu::cli
