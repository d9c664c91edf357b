// korvu-cli find: every place that shows a 16x16 tile, as the editor's Find Tile dock lists them.
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/TileOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

namespace korvu::cli {

// The whole answer is built in memory and printed at the end, so a run that fails on its options,
// the image or the tile number prints no partial JSON.
int RunFind(const QStringList& arguments) {
    CommandLine line(QStringLiteral("find ROM --tile T [--rooms LIST] [--layer 1|2] [--pretty]"),
                     QStringLiteral("Prints every place of the image that shows 16x16 tile T as one JSON "
                                    "object on stdout: file, tile, placeCount, roomCount "
                                    "and places, each {room, layer, column, row, quadrant} with the cell's "
                                    "column and row (0-15) and the quadrant inside it (0 1 / 2 3), as "
                                    "edit --paint-cell takes them; by room, layer, cell and quadrant."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    line.AddOption(option::Tile());
    line.AddOption(option::Rooms());
    line.AddOption(option::Layer());
    const QString pretty = QStringLiteral("pretty");
    line.AddOption(QCommandLineOption(pretty, QStringLiteral("Indent the JSON, one member or item a line.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    // This is only the 16-bit range of a tile number. The image's own table may be shorter, and
    // that is checked once it is open.
    const std::optional<int32_t> tile = line.RequiredInteger(QStringLiteral("tile"), 0, 0xFFFF);
    if (!tile)
        return kExitUsage;
    TileScope scope;
    if (!ReadTileScope(line, scope))
        return kExitUsage;
    ImageDocument document;
    DocumentView view(document);
    if (!OpenImage(view, line.Positional()))
        return kExitFailure;
    // A number past the table is a usage error, so it is not confused with a tile that exists but
    // is shown nowhere.
    if (!CheckTileInTable(line, QStringLiteral("--tile %1").arg(*tile), *tile, view.Data().Tile16Count()))
        return kExitUsage;

    const std::vector<TilePlace> places = FindTile(document, *tile, scope);
    QJsonArray list;
    // A set, so that a room counts once however many places it has: three places in room 5 and one
    // in room 9 give a placeCount of 4 and a roomCount of 2.
    std::set<int32_t> rooms;
    for (const TilePlace& place : places) {
        rooms.insert(place.room);
        // Cells are numbered row by row, 16 to a row, so the remainder is the column and the
        // quotient the row: cell 35 is column 3, row 2.
        list.append(QJsonObject{{QStringLiteral("room"), place.room},
                                {QStringLiteral("layer"), place.where.layer},
                                {QStringLiteral("column"), place.where.cell % kRoomColumns},
                                {QStringLiteral("row"), place.where.cell / kRoomColumns},
                                {QStringLiteral("quadrant"), place.where.quadrant}});
    }
    // The sizes are cast because QJsonValue has no constructor for size_t and the conversion would
    // be ambiguous.
    const QJsonObject answer{{QStringLiteral("file"), line.Positional()},
                             {QStringLiteral("tile"), *tile},
                             {QStringLiteral("placeCount"), qint64(places.size())},
                             {QStringLiteral("roomCount"), qint64(rooms.size())},
                             {QStringLiteral("places"), list}};
    const bool indented = line.IsSet(pretty);
    WriteOutBytes(QJsonDocument(answer).toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact));
    // Qt ends indented JSON with a newline but compact JSON without one, so it is added only
    // there.
    if (!indented)
        WriteOutBytes("\n");
    // Finding no place is still a success, with counts of 0 and an empty list.
    return kExitOk;
}

} // namespace korvu::cli
