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
    if (!ReadRoomOptions(line, command.roomRequired, options) || !line.Require(kOutput) ||
        (!command.notForStdout.isEmpty() && !RefuseStdoutOutput(line, command.notForStdout)) ||
        (command.readOwnOptions && !command.readOwnOptions(line)))
        return kExitUsage;
    RoomSession session;
    if (!OpenImage(session, line.Positional()))
        return kExitFailure;
    if (!CheckPaintTiles(line, options, session.Data().Tile16Count()))
        return kExitUsage;
    return draw(session, options, line);
}

QCommandLineOption OnePngOutput() {
    return option::Output(QStringLiteral("OUT.png"),
                          QStringLiteral("The PNG file to write; - writes it to standard output."));
}

int RunRoomPictureCommand(const QStringList& arguments, const DrawingCommand& command,
                          const std::function<QImage(const RoomSession& session)>& picture) {
    return RunDrawingCommand(
        arguments, command,
        [&picture](RoomSession& session, const RoomOptions& options, const CommandLine& line) {
            PrepareRoom(session, options);
            return WritePicture(picture(session), line) ? kExitOk : kExitFailure;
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
