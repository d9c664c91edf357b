#include "cli/RoomOptions.h"

#include "rom/RomOffsets.h"
#include "session/RoomSession.h"

#include <array>
#include <utility>

namespace korvu::cli {

namespace {

constexpr int32_t kLastRoom = offsets::kRoomCount - 1;
constexpr int32_t kLargestTile = 0xFFFF; // a work-layout value is stored as 16 bits
// The highest picker page the editor reaches: a right-button pick of tile 0xFFFF.
constexpr int32_t kLastPage = kLargestTile / kPickerPageTiles;
constexpr int32_t kPaintFields = 4;

const std::array<std::pair<const char*, uint32_t>, 5> kShowNames = {{{"bg1", kShowBG1},
                                                                     {"bg2", kShowBG2},
                                                                     {"objects", kShowObjects},
                                                                     {"doors", kShowDoors},
                                                                     {"sprites", kShowSprites}}};

} // namespace

namespace option {
QCommandLineOption Room() {
    return {QStringLiteral("room"), QStringLiteral("The room on show, 0-142."), QStringLiteral("N")};
}
QCommandLineOption EntranceBlockset() {
    return {QStringLiteral("entrance-blockset"), QStringLiteral("The entrance blockset, 0-31 (default 15)."),
            QStringLiteral("E")};
}
QCommandLineOption Show() {
    return {
        QStringLiteral("show"),
        QStringLiteral("What the room view draws: a comma-separated subset of bg1,bg2,objects,doors,sprites, "
                       "or all (the default) or none."),
        QStringLiteral("LIST")};
}
QCommandLineOption Grid() {
    return {QStringLiteral("grid"), QStringLiteral("The grid: none (the default), 32 or 16."),
            QStringLiteral("G")};
}
QCommandLineOption CopyFrom() {
    return {QStringLiteral("copy-from"),
            QStringLiteral("After the room is shown, Copy Room from room R (0-142)."), QStringLiteral("R")};
}
QCommandLineOption Paint() {
    return {
        QStringLiteral("paint"),
        QStringLiteral("Paint as a left-button press does: edit layer L (1 = BG1, 2 = BG2), room-view pixel "
                       "(X, Y), selected tile T. Repeatable; applied in order after --copy-from."),
        QStringLiteral("L:X:Y:T")};
}
QCommandLineOption Page() {
    return {QStringLiteral("page"), QStringLiteral("The picker page (default 0)."), QStringLiteral("P")};
}
QCommandLineOption Selected() {
    return {QStringLiteral("selected"), QStringLiteral("The selected 16x16 tile (default 0)."),
            QStringLiteral("T")};
}
QCommandLineOption Output(const QString& valueName, const QString& description) {
    return {{QStringLiteral("o"), QStringLiteral("output")}, description, valueName};
}
} // namespace option

std::optional<uint32_t> ParseShowList(const QString& text) {
    if (text == QStringLiteral("all"))
        return kShowAll;
    if (text == QStringLiteral("none"))
        return 0u;
    uint32_t flags = 0;
    for (const QString& part : text.split(u',')) {
        bool known = false;
        for (const auto& [name, bit] : kShowNames) {
            if (part == QLatin1StringView(name)) {
                flags |= bit;
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
    }
    return flags;
}

std::optional<int32_t> ParseGrid(const QString& text) {
    if (text == QStringLiteral("none"))
        return kGridNone;
    if (text == QStringLiteral("32"))
        return kGrid32;
    if (text == QStringLiteral("16"))
        return kGrid16;
    return std::nullopt;
}

std::optional<PaintOption> ParsePaint(const QString& text) {
    const QStringList fields = text.split(u':');
    if (fields.size() != kPaintFields)
        return std::nullopt;
    std::array<std::optional<int32_t>, kPaintFields> values;
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = ParseInteger(fields[qsizetype(i)]);
        if (!values[i])
            return std::nullopt;
    }
    const int32_t layer = *values[0], x = *values[1], y = *values[2], tile = *values[3];
    // A press outside the room view paints nothing: a point there is a mistake, not a no-op.
    if ((layer != kLayerBG1 && layer != kLayerBG2) || !QuadrantAt(x, y, layer) || tile < 0 ||
        tile > kLargestTile)
        return std::nullopt;
    return PaintOption{layer, x, y, tile};
}

std::optional<QString> PaintTileProblem(const PaintOption& paint, int32_t tileCount) {
    if (paint.tile < tileCount)
        return std::nullopt;
    const QString given =
        QStringLiteral("%1:%2:%3:%4").arg(paint.layer).arg(paint.x).arg(paint.y).arg(paint.tile);
    // A tile past the table would be packed into a 32x32 definition that names a tile the image lacks.
    const QString range = tileCount > 0 ? QStringLiteral("0-%1").arg(tileCount - 1) : QStringLiteral("none");
    return QStringLiteral("--paint %1: the image has %2 16x16 tiles (%3), no tile %4")
        .arg(given)
        .arg(tileCount)
        .arg(range)
        .arg(paint.tile);
}

bool CheckPaintTiles(const CommandLine& line, const RoomOptions& options, int32_t tileCount) {
    for (const PaintOption& paint : options.paints) {
        if (const std::optional<QString> problem = PaintTileProblem(paint, tileCount)) {
            line.UsageError(*problem);
            return false;
        }
    }
    return true;
}

bool ReadRoomOptions(CommandLine& line, bool roomRequired, RoomOptions& options) {
    const QString room = QStringLiteral("room");
    if (line.Has(room)) {
        const std::optional<int32_t> value =
            roomRequired ? line.RequiredInteger(room, 0, kLastRoom) : line.Integer(room, 0, kLastRoom, 0);
        if (!value)
            return false;
        options.room = *value;
    }
    const QString entrance = QStringLiteral("entrance-blockset");
    if (line.Has(entrance)) {
        const auto value = line.Integer(entrance, 0, kMaxEntranceBlockset, kDefaultEntranceBlockset);
        if (!value)
            return false;
        options.entranceBlockset = *value;
    }
    const QString show = QStringLiteral("show");
    if (line.IsSet(show)) {
        const std::optional<uint32_t> flags = ParseShowList(line.Value(show));
        if (!flags) {
            line.UsageError(
                QStringLiteral("--show takes a comma-separated subset of bg1,bg2,objects,doors,sprites, "
                               "or all or none, not '%1'")
                    .arg(line.Value(show)));
            return false;
        }
        options.showFlags = *flags;
    }
    const QString grid = QStringLiteral("grid");
    if (line.IsSet(grid)) {
        const std::optional<int32_t> mode = ParseGrid(line.Value(grid));
        if (!mode) {
            line.UsageError(QStringLiteral("--grid takes none, 32 or 16, not '%1'").arg(line.Value(grid)));
            return false;
        }
        options.gridMode = *mode;
    }
    const QString copyFrom = QStringLiteral("copy-from");
    if (line.IsSet(copyFrom)) {
        options.copyFrom = line.Integer(copyFrom, 0, kLastRoom, std::nullopt);
        if (!options.copyFrom)
            return false;
    }
    const QString paint = QStringLiteral("paint");
    if (line.IsSet(paint)) {
        for (const QString& text : line.Values(paint)) {
            const std::optional<PaintOption> paint = ParsePaint(text);
            if (!paint) {
                line.UsageError(
                    QStringLiteral("--paint takes L:X:Y:T with layer L 1 or 2, a room-view pixel X and Y "
                                   "0-%1, and tile T 0-%2, not '%3'")
                        .arg(kRoomPixels - 1)
                        .arg(kLargestTile)
                        .arg(text));
                return false;
            }
            options.paints.push_back(*paint);
        }
    }
    const QString page = QStringLiteral("page");
    if (line.Has(page)) {
        const auto value = line.Integer(page, 0, kLastPage, 0);
        if (!value)
            return false;
        options.page = *value;
    }
    const QString selected = QStringLiteral("selected");
    if (line.Has(selected)) {
        const auto value = line.Integer(selected, 0, kLargestTile, 0);
        if (!value)
            return false;
        options.selectedTile = *value;
    }
    return true;
}

} // namespace korvu::cli
