#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DrawingCommand.h"
#include "cli/ProgressBar.h"
#include "rom/RomOffsets.h"

namespace korvu::cli {

int RunExport(const QStringList& arguments) {
    const DrawingCommand command{
        .usage = QStringLiteral("export ROM -o DIR [--entrance-blockset E] [--show LIST] [--grid G]"),
        .description = QStringLiteral("Draws every room 0-142 as the room view shows it and writes "
                                      "DIR/room-000.png ... DIR/room-142.png (DIR is created when missing)."),
        .options = {option::EntranceBlockset(), option::Show(), option::Grid()},
        .output = option::Output(QStringLiteral("DIR"),
                                 QStringLiteral("The folder to write the PNG files to (not -: a "
                                                "folder cannot go to standard output).")),
        .notForStdout = QStringLiteral("a folder of PNG files"),
    };
    return RunDrawingCommand(
        arguments, command, [](DocumentView& view, const RoomOptions& options, const CommandLine& line) {
            view.SetShowFlags(options.showFlags);
            StartGuiForNames(view, true);
            ExportResult result;
            {
                ProgressBar bar(ErrIsTerminal());
                result = ExportRooms(view.Data(), line.Value(QStringLiteral("output")).toStdString(),
                                     ExportOptionsOf(options), bar.Reports());
            }
            if (!result.ok) {
                // One line: the file, the system's reason and how far the export came.
                // Every file the folder holds is a whole PNG, written now or left as it
                // was.
                Complain(QStringLiteral("%1 (%2 of %3 rooms written)")
                             .arg(QString::fromStdString(result.error))
                             .arg(result.written)
                             .arg(offsets::kRoomCount));
                return kExitFailure;
            }
            return kExitOk;
        });
}

} // namespace korvu::cli
