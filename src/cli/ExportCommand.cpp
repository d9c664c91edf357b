#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ProgressBar.h"
#include "render/ExportRooms.h"
#include "rom/RomOffsets.h"

namespace korvu::cli {

int RunExport(const QStringList& arguments) {
    CommandLine line(QStringLiteral("export ROM -o DIR [--entrance-blockset E] [--show LIST] [--grid G]"),
                     QStringLiteral("Draws every room 0-142 as the room view shows it and writes "
                                    "DIR/room-000.png ... DIR/room-142.png (DIR is created when missing)."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    for (const QCommandLineOption& option : {option::EntranceBlockset(), option::Show(), option::Grid()})
        line.AddOption(option);
    line.AddOption(
        option::Output(QStringLiteral("DIR"), QStringLiteral("The folder to write the PNG files to.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    RoomOptions options;
    if (!ReadRoomOptions(line, false, options) || !line.Require(QStringLiteral("output")) ||
        !RefuseStdoutOutput(line, QStringLiteral("a folder of PNG files")))
        return kExitUsage;
    RoomSession session;
    if (!OpenImage(session, line.Positional()))
        return kExitFailure;
    session.SetShowFlags(options.showFlags);
    StartGuiForNames(session, true);
    ExportOptions exportOptions;
    exportOptions.entranceBlockset = options.entranceBlockset;
    exportOptions.showFlags = options.showFlags;
    exportOptions.grid = options.grid;
    ExportResult result;
    {
        ProgressBar bar(ErrIsTerminal());
        result = ExportRooms(*session.Image(), line.Value(QStringLiteral("output")).toStdString(),
                             exportOptions, [&bar](int32_t done, int32_t total) {
                                 bar.Show(done, total);
                                 return true;
                             });
    }
    if (!result.ok) {
        // One line: the file, the system's reason and how far the export came. Every file the folder
        // holds is a whole PNG, written now or left as it was.
        Complain(QStringLiteral("%1 (%2 of %3 rooms written)")
                     .arg(QString::fromStdString(result.error))
                     .arg(result.written)
                     .arg(offsets::kRoomCount));
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace korvu::cli
