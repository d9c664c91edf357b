/*
 * Writes every room of an image into a folder, as PNG pictures or as Tiled maps. RunExport
 * describes the command and gives RunDrawingCommand a step to run on the open image. The format is
 * checked before the image is opened, and the step then branches on it: Tiled maps are written
 * room by room here, while pictures go through ExportRooms under a progress bar.
 */
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DrawingCommand.h"
#include "cli/ProgressBar.h"
#include "render/TiledMap.h"
#include "rom/RomOffsets.h"

#include <QDir>

namespace korvu::cli {

namespace {

const QString kFormat = QStringLiteral("format");

// Every room as a Tiled map (render/TiledMap.h) in `folder`, created when missing: the rooms as they show
// under the entrance blockset given.
int ExportTiledMaps(const DocumentView& view, const QString& folder) {
    // mkpath makes missing parent folders too and succeeds when the folder is already there, so
    // exporting again into the same folder is allowed.
    if (!QDir().mkpath(folder)) {
        Complain(QStringLiteral("could not make the folder %1").arg(folder));
        return kExitFailure;
    }
    // Rooms are written in ascending order from 0, so the number of the room that fails is also
    // the count of those done: a failure at room 12 means rooms 0 to 11, twelve of them, were
    // written. Those files stay in the folder.
    for (int32_t room = 0; room < offsets::kRoomCount; ++room) {
        std::string error;
        if (!WriteTiledMap(view.Data(), view.RoomAsShown(room), folder, &error)) {
            Complain(QStringLiteral("%1 (%2 of %3 rooms written)")
                         .arg(QString::fromStdString(error))
                         .arg(room)
                         .arg(offsets::kRoomCount));
            return kExitFailure;
        }
    }
    return kExitOk;
}

} // namespace

int RunExport(const QStringList& arguments) {
    const DrawingCommand command{
        .usage = QStringLiteral("export ROM -o DIR [--format png|tmx] [--entrance-blockset E] [--show LIST] "
                                "[--grid G]"),
        .description = QStringLiteral(
            "Draws every room 0-142 as the room view shows it and writes DIR/room-000.png ... "
            "DIR/room-142.png (DIR is created when missing). With --format tmx, writes every room as a "
            "Tiled map instead: DIR/room-000.tmx ... with its tileset DIR/room-000-tiles.png ... (two tile "
            "layers, BG2 under BG1, whose tile ids are the 16x16 tile numbers, and the objects, doors and "
            "sprites as an object layer); korvu-cli import reads such a map back."),
        .options = {QCommandLineOption(kFormat, QStringLiteral("png (the default) or tmx."),
                                       QStringLiteral("F")),
                    option::EntranceBlockset(), option::Show(), option::Grid()},
        .output = option::Output(QStringLiteral("DIR"),
                                 QStringLiteral("The folder to write the PNG files to (not -: a "
                                                "folder cannot go to standard output).")),
        .notForStdout = QStringLiteral("a folder of PNG files"),
        .readOwnOptions =
            [](CommandLine& line) {
                // Only the check happens here. The answer is not stored, so the draw step reads
                // the option from the line again.
                const QString format = line.IsSet(kFormat) ? line.Value(kFormat) : QStringLiteral("png");
                if (format == QStringLiteral("png") || format == QStringLiteral("tmx"))
                    return true;
                line.UsageError(QStringLiteral("--format takes png or tmx, not '%1'").arg(format));
                return false;
            },
    };
    return RunDrawingCommand(
        arguments, command, [](DocumentView& view, const RoomOptions& options, const CommandLine& line) {
            // When --format is missing the first test fails and the PNG path below runs, which
            // matches the default above.
            if (line.IsSet(kFormat) && line.Value(kFormat) == QStringLiteral("tmx")) {
                // Of the drawing options only the entrance blockset is passed on for Tiled maps;
                // the show flags and the grid are used by the PNG path alone.
                view.SetEntranceBlockset(options.entranceBlockset);
                return ExportTiledMaps(view, line.Value(QStringLiteral("output")));
            }
            // The flags are set on the view before StartGuiForNames is given it, and reach
            // ExportRooms separately through ExportOptionsOf.
            view.SetShowFlags(options.showFlags);
            StartGuiForNames(view, true);
            ExportResult result;
            {
                // The inner block destroys the bar as soon as the export returns, before an error
                // line is written. The result is declared outside it so that it outlives the bar.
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
