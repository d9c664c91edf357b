#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ProgressBar.h"
#include "render/DungeonMap.h"

namespace korvu::cli {

int RunMap(const QStringList& arguments) {
    CommandLine line(QStringLiteral("map ROM -o MAP.png [--scale S] [--show LIST] [--entrance-blockset E]"),
                     QStringLiteral("Draws the dungeon map: the 143 rooms in the grid the step buttons walk "
                                    "(16 columns, room n at column n mod 16, row n div 16), each room view "
                                    "shrunk by S, 2 pixels apart, with its number in the top-left corner."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    line.AddOption(option::EntranceBlockset());
    line.AddOption(option::Show());
    line.AddOption({QStringLiteral("scale"),
                    QStringLiteral("Each room view shrunk by 2, 4 (the default: 128x128 pixels) or 8."),
                    QStringLiteral("S")});
    line.AddOption(option::Output(QStringLiteral("MAP.png"), QStringLiteral("The PNG file to write.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    RoomOptions options;
    if (!ReadRoomOptions(line, false, options) || !line.Require(QStringLiteral("output")))
        return kExitUsage;
    const std::optional<int32_t> scale = line.Integer(QStringLiteral("scale"), 2, 8, kDefaultMapScale);
    if (!scale)
        return kExitUsage;
    if (!IsMapScale(*scale))
        return line.UsageError(QStringLiteral("--scale takes 2, 4 or 8, not '%1'").arg(*scale));
    RoomSession session;
    if (!OpenImage(session, line.Positional()))
        return kExitFailure;
    ExportOptions mapOptions;
    mapOptions.entranceBlockset = options.entranceBlockset;
    mapOptions.showFlags = options.showFlags;
    StartGui(); // every thumbnail carries its room number in text, and the views draw sprite names
    DungeonMap map;
    {
        ProgressBar bar(ErrIsTerminal());
        map = RenderDungeonMap(*session.Image(), mapOptions, *scale, [&bar](int32_t done, int32_t total) {
            bar.Show(done, total);
            return true;
        });
    }
    std::string error;
    if (!map.result.ok ||
        !WritePng(map.picture, line.Value(QStringLiteral("output")).toStdString(), &error)) {
        Complain(QString::fromStdString(map.result.ok ? error : map.result.error));
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace korvu::cli
