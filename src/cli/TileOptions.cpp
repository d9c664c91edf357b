/*
 * Defines the options for tile search and replace and turns their text into checked numbers.
 * Checking has two stages: the parsers here apply limits that hold for any image, and
 * CheckTileInTable compares a tile with the count of an opened image. The parsers answer nullopt
 * without a message, while ReadTileScope and CheckTileInTable report a usage error themselves.
 */
#include "cli/TileOptions.h"

#include "rom/NumberText.h"
#include "rom/RomOffsets.h"

#include <QStringList>

namespace korvu::cli {

namespace {

constexpr int32_t kLastRoom = offsets::kRoomCount - 1;
constexpr int32_t kLargestTile = 0xFFFF; // a work-layout value is stored as 16 bits
const QString kRooms = QStringLiteral("rooms");
const QString kLayer = QStringLiteral("layer");

std::optional<int32_t> TileNumber(const QString& text) {
    const std::optional<int32_t> tile = ParseInteger(text);
    // 65535 passes; 65536, a negative number or text that ParseInteger refuses gives nullopt.
    return tile && *tile >= 0 && *tile <= kLargestTile ? tile : std::nullopt;
}

} // namespace

namespace option {
QCommandLineOption Tile() {
    return {QStringLiteral("tile"), QStringLiteral("The 16x16 tile to look for (0 to the table's last)."),
            QStringLiteral("T")};
}
QCommandLineOption Rooms() {
    return {kRooms,
            QStringLiteral("Only these rooms: numbers and ranges separated by commas, e.g. 3,5,10-20 "
                           "(default: all 143)."),
            QStringLiteral("LIST")};
}
QCommandLineOption Layer() {
    return {kLayer, QStringLiteral("Only this layer: 1 (BG1) or 2 (BG2) (default: both)."),
            QStringLiteral("1|2")};
}
QCommandLineOption ReplaceTile() {
    return {
        QStringLiteral("replace-tile"),
        QStringLiteral("Put 16x16 tile B in every place that shows tile A, in the rooms of --rooms and the "
                       "layer of --layer (default: every room, both layers), after the edits of the "
                       "--room groups; the count is printed on stderr."),
        QStringLiteral("A:B")};
}
} // namespace option

std::optional<std::vector<int32_t>> ParseRoomList(const QString& text) {
    return ParseRoomListText(text.toStdString());
}

std::optional<std::pair<int32_t, int32_t>> ParseTilePair(const QString& text) {
    const QStringList tiles = text.split(u':');
    // "5" and "1:2:3" split into one and three parts and are refused here; ":7" has two parts, and
    // its empty one is left to TileNumber.
    if (tiles.size() != 2)
        return std::nullopt;
    const std::optional<int32_t> from = TileNumber(tiles[0]);
    const std::optional<int32_t> to = TileNumber(tiles[1]);
    if (!from || !to)
        return std::nullopt;
    return std::pair{*from, *to};
}

// An absent option leaves its field of `scope` as it came in, so the defaults are those of the
// caller's object. After a false return `scope` may be half filled: good rooms are stored before a
// bad layer is found.
bool ReadTileScope(CommandLine& line, TileScope& scope) {
    if (line.IsSet(kRooms)) {
        const std::optional<std::vector<int32_t>> rooms = ParseRoomList(line.Value(kRooms));
        if (!rooms) {
            line.UsageError(QStringLiteral("--rooms takes room numbers 0-%1 and ranges A-B separated by "
                                           "commas, not '%2'")
                                .arg(kLastRoom)
                                .arg(line.Value(kRooms)));
            return false;
        }
        scope.rooms = *rooms;
    }
    if (line.IsSet(kLayer)) {
        const QString layer = line.Value(kLayer);
        // Compared as text, so "01" or "+1" is refused and toInt below cannot fail.
        if (layer != QStringLiteral("1") && layer != QStringLiteral("2")) {
            line.UsageError(QStringLiteral("--layer takes 1 (BG1) or 2 (BG2), not '%1'").arg(layer));
            return false;
        }
        scope.layer = layer.toInt();
    }
    return true;
}

// Tests the upper bound only, so `tile` must already be 0 or more, as ParseTilePair ensures.
bool CheckTileInTable(const CommandLine& line, const QString& what, int32_t tile, int32_t tileCount) {
    if (tile < tileCount)
        return true;
    // With 512 tiles the range reads "0-511"; an empty table reads "none" instead of "0--1".
    const QString range = tileCount > 0 ? QStringLiteral("0-%1").arg(tileCount - 1) : QStringLiteral("none");
    line.UsageError(QStringLiteral("%1: the image has %2 16x16 tiles (%3), no tile %4")
                        .arg(what)
                        .arg(tileCount)
                        .arg(range)
                        .arg(tile));
    return false;
}

} // namespace korvu::cli
