#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "render/TilePicker.h"

namespace korvu::cli {

int RunPicker(const QStringList& arguments) {
    CommandLine line(QStringLiteral("picker ROM --room N -o OUT.png [--entrance-blockset E] [--page P] "
                                    "[--selected T] [--grid G]"),
                     QStringLiteral("Draws the tile picker as the editor shows it for room N, on page P with "
                                    "tile T selected, and writes it as a 224x608 PNG."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    for (const QCommandLineOption& option :
         {option::Room(), option::EntranceBlockset(), option::Page(), option::Selected(), option::Grid()})
        line.AddOption(option);
    line.AddOption(option::Output(QStringLiteral("OUT.png"),
                                  QStringLiteral("The PNG file to write; - writes it to standard output.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    RoomOptions options;
    if (!ReadRoomOptions(line, true, options) || !line.Require(QStringLiteral("output")))
        return kExitUsage;
    RoomSession session;
    if (!OpenImage(session, line.Positional()))
        return kExitFailure;
    PrepareRoom(session, options);
    return WritePicture(RenderTilePicker(session.Data(), session.Room().graphics, session.Picker(),
                                         session.View().grid),
                        line)
               ? kExitOk
               : kExitFailure;
}

} // namespace korvu::cli
