/*
 * Turns editor state into short texts for the status bar, the title and a few dialogs. The
 * functions keep no state: each builds its text from its arguments, and the pointer texts look up
 * the place first and return an empty text when there is none. SelectPointText falls back on
 * RoomPointText where no item lies under the pointer, and RoomPointText has DefinitionText
 * describe each layer's 32x32 definition.
 */
#include "ui/StatusTexts.h"

#include "gamedata/NameTables.h"
#include "gamedata/door.h"
#include "render/RoomItems.h"
#include "rom/NumberText.h"
#include "ui/FormControls.h"
#include "ui/NumberFormat.h"

namespace korvu {

namespace {

// The definition number the stored layout names for `cell`, marked when the work layout has changed the
// cell's four tiles since (saving will then give it another definition).
QString DefinitionText(const DocumentView& shown, int32_t layer, int32_t cell, bool hexadecimal) {
    const GameData& data = shown.Data();
    const int32_t definition = data.rooms[size_t(shown.RoomNumber())].GetLayout(layer, cell);
    QString text = NumberText(definition, hexadecimal);
    // Layers are numbered from 1 but stored from 0, hence the minus one. The range tests come
    // first so that a definition number outside the table counts as edited instead of being used
    // as an index.
    const auto& tiles = shown.Room().layout[size_t(layer - 1)][size_t(cell)];
    if (definition < 0 || definition >= int32_t(data.tiles32.size()) ||
        data.tiles32[size_t(definition)].subTiles != tiles)
        text += QStringLiteral(" (edited)");
    return text;
}

} // namespace

QString RoomPointText(const DocumentView& shown, int x, int y, bool hexadecimal) {
    const std::optional<QuadrantRef> bg1 = QuadrantAt(x, y, kLayerBG1);
    if (!bg1 || !shown.IsOpen())
        return {};
    // Both layers share one grid, so the second place is the first with only its layer changed,
    // and bg1's cell serves for both definitions.
    QuadrantRef bg2 = *bg1;
    bg2.layer = kLayerBG2;
    return QStringLiteral("Pixel %1, %2   Cell %3, quadrant %4   16x16 BG1 %5, BG2 %6   32x32 BG1 %7, BG2 %8")
        .arg(NumberText(x, hexadecimal), NumberText(y, hexadecimal), NumberText(bg1->cell, hexadecimal),
             NumberText(bg1->quadrant, hexadecimal), NumberText(shown.TileAt(*bg1), hexadecimal),
             NumberText(shown.TileAt(bg2), hexadecimal),
             DefinitionText(shown, kLayerBG1, bg1->cell, hexadecimal),
             DefinitionText(shown, kLayerBG2, bg1->cell, hexadecimal));
}

QString SelectPointText(const DocumentView& shown, int x, int y, bool hexadecimal, const Names& names) {
    if (!shown.IsOpen() || !QuadrantAt(x, y, kLayerBG1))
        return {};
    const Troom& record = shown.Room().record;
    const std::optional<RoomItemRef> item = ItemAt(record, shown.Options().showFlags, QPoint(x, y));
    if (!item)
        return RoomPointText(shown, x, y, hexadecimal);
    // Stays empty for a sprite and for a type the user has not named; the text then ends after the
    // item's summary.
    QString name;
    // Objects are stored as pairs with the type second: object 3 has its type at element 7.
    if (item->kind == RoomItemKind::Object)
        name = Names::Of(names.objectTypes, record.ObjectList(item->list)[size_t(2 * item->index + 1)]);
    else if (item->kind == RoomItemKind::Door)
        name =
            Names::Of(names.doorTypes, int32_t(DoorWord{uint32_t(record.doors[size_t(item->index)])}.Type()));
    return QStringLiteral("Pixel %1, %2   %3%4")
        .arg(NumberText(x, hexadecimal), NumberText(y, hexadecimal),
             QString::fromStdString(ItemSummary(record, *item)),
             name.isEmpty() ? QString() : QStringLiteral(": ") + name);
}

QString TagItemText(int tag, const QString& name) {
    if (!name.isEmpty())
        return NumberedName(tag, name);
    // The sign is tested before the cast, since -1 as a size_t would be a huge number.
    const bool named = tag >= 0 && size_t(tag) < roomTagNames.size();
    return NumberedName(tag, named ? QString::fromUtf8(roomTagNames[size_t(tag)].data(),
                                                       qsizetype(roomTagNames[size_t(tag)].size()))
                                   : QStringLiteral("unknown"));
}

QString PickerPointText(const DocumentView& shown, int x, int y, bool hexadecimal) {
    const std::optional<int32_t> tile = PickerTileAt(x, y, shown.Picker().page);
    if (!tile)
        return {};
    // A page can have places beyond the end of the table, so a place found on the page is still
    // compared with the tile count.
    if (*tile >= shown.Data().Tile16Count())
        return QStringLiteral("No 16x16 tile %1 in the table").arg(NumberText(*tile, hexadecimal));
    return QStringLiteral("16x16 tile %1").arg(NumberText(*tile, hexadecimal));
}

// A stamp of one tile is described as a plain tile, by the number in `selectedTile` and not by the
// stamp's own content.
QString BrushText(const std::optional<Stamp>& stamp, int32_t selectedTile, bool hexadecimal) {
    if (stamp && !stamp->IsOneTile())
        return QStringLiteral("Brush: stamp %1 x %2").arg(stamp->columns).arg(stamp->rows);
    return QStringLiteral("Brush: tile %1").arg(NumberText(selectedTile, hexadecimal));
}

// A shortage replaces the forecast: when cells will not fit, the count after Save is not given.
// Otherwise it appears only when it differs, as in "Free 32x32: 10 (7 after Save)".
QString FreeBlocksText(const FreeBlocks& blocks) {
    QString text = QStringLiteral("Free 32x32: %1").arg(blocks.now);
    if (blocks.outOfSpace > 0)
        return text + QStringLiteral(", %1 cells will not fit at Save").arg(blocks.outOfSpace);
    if (blocks.afterSave != blocks.now)
        text += QStringLiteral(" (%1 after Save)").arg(blocks.afterSave);
    return text;
}

// The zoom is a whole factor: 2 gives "200%".
QString ZoomText(int zoom) {
    return QStringLiteral("%1%").arg(zoom * 100);
}

QString PageTilesText(int32_t page, int32_t tilesOnPage) {
    if (tilesOnPage <= 0)
        return QStringLiteral("no tiles");
    // Widened before multiplying, so a large page number can't overflow 32 bits. The last tile is
    // first + count - 1: page 0 with 10 tiles gives "tiles 0-9".
    const int64_t first = int64_t(page) * kPickerPageTiles;
    return QStringLiteral("tiles %1-%2").arg(first).arg(first + tilesOnPage - 1);
}

// Trimmed first, so the message quotes the text without the spaces around it.
QString NotARoomText(const QString& typed) {
    return QString::fromStdString(NotARoomNumberText(typed.trimmed().toStdString()));
}

QString SavedText(const QString& fileName) {
    return QStringLiteral("Saved %1").arg(fileName);
}

// An empty file name means no image is open, and the room and count are then ignored. With three
// rooms edited the title has "3 rooms edited", with one "1 room edited".
QString WindowTitle(const QString& fileName, int32_t room, size_t roomsEdited) {
    if (fileName.isEmpty())
        return QStringLiteral("KORVU");
    if (roomsEdited == 0)
        return QStringLiteral("%1[*] - room %2 - KORVU").arg(fileName).arg(room);
    return QStringLiteral("%1[*] - room %2 - %3 edited - KORVU")
        .arg(fileName)
        .arg(room)
        .arg(roomsEdited == 1 ? QStringLiteral("1 room") : QStringLiteral("%1 rooms").arg(roomsEdited));
}

// "room 5", "rooms 3 and 97", "rooms 3, 12 and 97": the rooms with pending edits, as a question names them.
QString RoomsText(const std::vector<int32_t>& rooms) {
    QStringList numbers;
    for (const int32_t room : rooms)
        numbers << QString::number(room);
    // A single room must return here, because the text below needs a number on each side of "and".
    if (numbers.size() == 1)
        return QStringLiteral("room ") + numbers.front();
    // takeLast also removes the number, so the join covers the rest: 3, 12, 97 leaves "3, 12" and
    // then "and 97". The list must not be empty.
    const QString last = numbers.takeLast();
    return QStringLiteral("rooms %1 and %2").arg(numbers.join(QStringLiteral(", ")), last);
}

} // namespace korvu
