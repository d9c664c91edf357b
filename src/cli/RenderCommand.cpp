#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "render/RoomView.h"

namespace korvu::cli {

int RunRender(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("render ROM --room N -o OUT.png [--entrance-blockset E] [--show LIST] "
                       "[--grid G] [--copy-from R] [--paint L:X:Y:T ...] [--paint-cell L:COL:ROW:Q:T ...]"),
        QStringLiteral("Shows room N as the editor does, applies the copy and the paints, draws the "
                       "room view and writes it as a 512x512 PNG."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    for (const QCommandLineOption& option :
         {option::Room(), option::EntranceBlockset(), option::Show(), option::Grid(), option::CopyFrom()})
        line.AddOption(option);
    AddPaintOptions(line);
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
    if (!CheckPaintTiles(line, options, session.Data().Tile16Count()))
        return kExitUsage;
    PrepareRoom(session, options);
    StartGuiForNames(session);
    return WritePicture(RenderRoomView(session.Data(), session.Room(), session.View()), line) ? kExitOk
                                                                                              : kExitFailure;
}

} // namespace korvu::cli
