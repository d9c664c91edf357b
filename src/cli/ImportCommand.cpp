// korvu-cli import: a room's two layers read back from a Tiled map (render/TiledMap.h) and saved as File >
// Save saves an edit of them.
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/InPlace.h"
#include "cli/SpaceOptions.h"
#include "render/TiledMap.h"
#include "rom/RomOffsets.h"

#include <QFile>

namespace korvu::cli {

// Works from the cheapest check to the dearest: options, then the map file, then the image, then
// the map's contents against that image. The layout and, with --objects, the items are edited in
// memory, and the only save is the last statement, so a failure anywhere before it writes no
// image.
int RunImport(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("import ROM MAP.tmx --room N [--objects] [--free-space START-END ...] "
                       "[-o OUT | --backup] [--force]"),
        QStringLiteral("Reads the tile layers BG1 and BG2 of a Tiled map, as korvu-cli export --format tmx "
                       "writes it (32 x 32 tiles of 16x16 pixels, the room's own tileset, CSV layer data), "
                       "into room N's layout, then saves as File > Save does. A map that does not fit "
                       "(another size, a tile past the table, another tileset, a flipped or rotated tile) "
                       "is an error naming the layer, place and what is wrong, and nothing is written. With "
                       "--objects, the room's objects, doors and sprites become what the map's Items layer "
                       "holds: moved and retyped as it has them (each on its kind's grid), removed when it "
                       "lacks them, added at the end of their lists for new or duplicated items (an edit "
                       "that cannot be made is an error and nothing is written; lists that grow need free "
                       "space, as for edit). "
                       "Exit status 3 when some cell found no free 32x32 definition (the image is still "
                       "written)."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    line.AddPositional(QStringLiteral("MAP.tmx"), QStringLiteral("The Tiled map."));
    line.AddOption(option::Room());
    const QString objects = QStringLiteral("objects");
    line.AddOption(
        QCommandLineOption(objects, QStringLiteral("Also make the room's objects, doors and sprites "
                                                   "what the map's Items layer holds.")));
    AddFreeSpaceOption(line);
    line.AddOption(option::Output(QStringLiteral("OUT"),
                                  QStringLiteral("Write the image here and leave ROM untouched.")));
    line.AddOption(option::Backup());
    line.AddOption(option::Force());
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    // Both bounds are inclusive, hence the count less one.
    const std::optional<int32_t> room =
        line.RequiredInteger(QStringLiteral("room"), 0, offsets::kRoomCount - 1);
    if (!room)
        return kExitUsage;
    const std::optional<WriteTarget> target = ReadWriteTarget(line);
    if (!target)
        return kExitUsage;
    // Positional arguments count from 0, where the ROM is. The map is read before the ROM is
    // opened, so a wrong map path ends the run without opening the ROM for writing.
    const QString mapPath = line.Positional(1);
    QFile mapFile(mapPath);
    if (!mapFile.open(QIODevice::ReadOnly)) {
        Complain(QStringLiteral("%1: cannot read the file (%2)").arg(mapPath, mapFile.errorString()));
        return kExitFailure;
    }
    const QByteArray text = mapFile.readAll();

    ImageDocument document;
    DocumentView view(document);
    if (!OpenForWriting(view, line.Positional(), *target))
        return kExitFailure;
    std::optional<std::vector<ByteSpan>> freeSpace = ReadFreeSpaceOptions(line, view.Image()->Size(), status);
    if (!freeSpace)
        return status;
    // The map can be read only now, because its tiles and tileset are checked against the open
    // image and the chosen room.
    const TiledMapRead read = ReadTiledMap(text, mapPath, view.Data(), *room);
    if (!read.layout) {
        Complain(QString::fromStdString(read.error));
        return kExitFailure;
    }
    // Gathers every quadrant of both layers into one edit, whether or not it differs from what the
    // room has. A layer is 32 x 32 tiles, or 1024 quadrants, so the edit holds 2048 entries.
    LayoutEdit edit{*room, {}};
    for (const int32_t layer : {kLayerBG1, kLayerBG2})
        for (int32_t cell = 0; cell < kRoomCells; ++cell)
            for (int32_t quadrant = 0; quadrant < kQuadrantsPerCell; ++quadrant) {
                // The same reference names the place in the map's layout that is read and the
                // place in the room that is written.
                const QuadrantRef where{layer, cell, quadrant};
                edit.quadrants.push_back(QuadrantEdit{where, TileOf(*read.layout, where)});
            }
    document.Apply(edit);
    if (line.IsSet(objects)) {
        std::string error;
        // The edits are the difference between the room as the document has it and the items of
        // the map. No value means an error, while an empty list simply leaves the loop below with
        // nothing to do.
        const std::optional<std::vector<ContentEdit>> items =
            ItemEditsOf(document.RecordOf(*room), read.items, read.itemsLayer, &error);
        if (!items) {
            Complain(mapPath + QStringLiteral(": ") + QString::fromStdString(error));
            return kExitFailure;
        }
        // Applied one at a time in list order, each to the room as the ones before left it. A
        // refusal midway leaves the document partly edited, but the return skips the save and the
        // edits are dropped with the document.
        for (const ContentEdit& item : *items) {
            const Applied made = document.Apply(RoomContentEdit{*room, item});
            if (!made.Ok()) {
                Complain(mapPath + QStringLiteral(": ") + QString::fromStdString(made.refusal));
                return kExitFailure;
            }
        }
    }
    SaveOptions saving{.keepBackups = target->inPlace.backup, .freeSpace = std::move(*freeSpace)};
    // This command never puts the room on show, so it has to be named for packing.
    saving.packAlso.push_back(*room);
    // The status of the save is the status of the command, which is how exit status 3 for cells
    // without a free definition gets out.
    return SaveAsCommanded(document, target->otherFile, saving);
}

} // namespace korvu::cli
