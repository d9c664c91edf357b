/*
 * Describes the map command to the shared drawing runner and gives it two callbacks, one reading
 * --scale and one drawing. They communicate through the local `scale`, which both capture by
 * reference: it starts at the default, takes the option's value once that has been checked, and is
 * read when the map is rendered. The option callback therefore has to run before the drawing one.
 */
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DrawingCommand.h"
#include "cli/ProgressBar.h"
#include "render/DungeonMap.h"

namespace korvu::cli {

int RunMap(const QStringList& arguments) {
    int32_t scale = kDefaultMapScale;
    const DrawingCommand command{
        .usage = QStringLiteral("map ROM -o MAP.png [--scale S] [--show LIST] [--entrance-blockset E]"),
        .description =
            QStringLiteral("Draws the dungeon map: the 143 rooms in the grid the step buttons walk "
                           "(16 columns, room n at column n mod 16, row n div 16), each room view "
                           "shrunk by S, 2 pixels apart, with its number in the top-left corner."),
        .options = {option::EntranceBlockset(),
                    option::Show(),
                    {QStringLiteral("scale"),
                     QStringLiteral("Each room view shrunk by 2, 4 (the default: 128x128 pixels) or 8."),
                     QStringLiteral("S")}},
        .output = option::Output(QStringLiteral("MAP.png"),
                                 QStringLiteral("The PNG file to write; - writes it to standard output.")),
        .readOwnOptions =
            [&scale](CommandLine& line) {
                // The bounds alone let 3, 5, 6 and 7 through, so IsMapScale has to follow:
                // `--scale 3` passes here and is refused there.
                const std::optional<int32_t> value =
                    line.Integer(QStringLiteral("scale"), 2, 8, kDefaultMapScale);
                if (!value)
                    return false;
                if (!IsMapScale(*value)) {
                    line.UsageError(QStringLiteral("--scale takes 2, 4 or 8, not '%1'").arg(*value));
                    return false;
                }
                // Set only after both checks, so a refused value never reaches the drawing
                // callback.
                scale = *value;
                return true;
            },
    };
    return RunDrawingCommand(
        arguments, command,
        [&scale](DocumentView& view, const RoomOptions& options, const CommandLine& line) {
            StartGui(); // every thumbnail carries its room number in text, and the views draw sprite names
            DungeonMap map;
            {
                // The inner block ends the bar's life before the result is looked at. Its
                // destructor finishes the line on stderr, so an error message printed below starts
                // on a line of its own.
                ProgressBar bar(ErrIsTerminal());
                map = RenderDungeonMap(view.Data(), ExportOptionsOf(options), scale, bar.Reports());
            }
            if (!map.result.ok) {
                Complain(QString::fromStdString(map.result.error));
                return kExitFailure;
            }
            return WritePicture(map.picture, line) ? kExitOk : kExitFailure;
        });
}

} // namespace korvu::cli
