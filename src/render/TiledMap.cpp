/*
 * Turns a room into a map for the Tiled editor and reads an edited map back. WriteTiledMap stores
 * a tileset picture and the map text beside each other; the text holds both tile layers and an
 * object layer whose properties name the room entry behind each item. ReadTiledMap checks a map
 * strictly and gives either a whole layout or an error naming the place that does not fit.
 * ItemEditsOf then compares the items read with the room's record and lists the edits that make
 * the record match. The names and properties written here are the ones the reader looks for, so
 * both sides must change together.
 */
#include "render/TiledMap.h"

#include "render/RoomItems.h"
#include "render/TileDraw.h"
#include "render/TilePicker.h"
#include "rom/AtomicFile.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace korvu {

namespace {

constexpr int32_t kMapTiles = kQuadrantColumns; // 32 x 32 tiles a layer
constexpr int32_t kFirstGid = 1;                // the tileset's first id; 0 is an empty place
// The top bits of a gid are Tiled's flips and rotations, which a room's layout cannot store.
constexpr uint32_t kFlipBits = 0xF0000000u;
// ReadTiledMap also goes through this list to check that both layers were found.
const std::array<int32_t, 2> kLayersDrawn = {kLayerBG2, kLayerBG1}; // the order drawn: BG2 under BG1

// Any layer other than BG1 is called BG2. ReadTiledMap compares with the same two names, spelled
// out there.
QString LayerName(int32_t layer) {
    return layer == kLayerBG1 ? QStringLiteral("BG1") : QStringLiteral("BG2");
}

// Padded to three digits: room 7 gives "room-007". Besides naming the files, this is the tileset
// name by which ReadTiledMap tells that a map belongs to the room.
QString TilesetName(int32_t room) {
    return QStringLiteral("room-%1").arg(room, 3, 10, QLatin1Char('0'));
}

// ReadItems turns these words back into kinds, so a word changed here makes it pass over the items
// of new maps.
QString KindName(RoomItemKind kind) {
    switch (kind) {
    case RoomItemKind::Object:
        return QStringLiteral("object");
    case RoomItemKind::Door:
        return QStringLiteral("door");
    case RoomItemKind::Sprite:
        break;
    }
    return QStringLiteral("sprite");
}

// With an empty `type` the attribute is left out, which Tiled reads as a string property.
void WriteProperty(QXmlStreamWriter& xml, const QString& name, const QString& type, const QString& value) {
    xml.writeStartElement(QStringLiteral("property"));
    xml.writeAttribute(QStringLiteral("name"), name);
    if (!type.isEmpty())
        xml.writeAttribute(QStringLiteral("type"), type);
    xml.writeAttribute(QStringLiteral("value"), value);
    xml.writeEndElement();
}

// The object layer that holds the room's items.
const QString kItemsLayer = QStringLiteral("Items");

// A value on a grid of `step`, inside the room.
int32_t OnGrid(int value, int32_t step, int32_t last) {
    // Adding half a step before the division rounds to the nearest multiple: with a step of 8, 11
    // becomes 8 and 13 becomes 16. The clamp then brings places outside the room back to its edge.
    return std::clamp((value + step / 2) / step * step, 0, last);
}

// The edit that adds `item` as a new entry at the end of its list; none for an object list that does not
// exist.
std::optional<ContentEdit> AdditionOf(const TiledItem& item) {
    // The index in item.ref plays no part, as a new entry goes to the end. The list matters for
    // objects, where it chooses the list that grows.
    switch (item.ref.kind) {
    case RoomItemKind::Object:
        if (item.ref.list < 1 || item.ref.list > kObjectLists)
            return std::nullopt;
        return ObjectAdd{item.ref.list, OnGrid(item.at.x(), kObjectGridPixels, kObjectLastPlace),
                         OnGrid(item.at.y(), kObjectGridPixels, kObjectLastPlace), item.type};
    case RoomItemKind::Door: {
        // The door's centre is measured, not its corner: a door of 32x24 at (100, 0) is looked up
        // at (116, 12). Wherever it was dropped, it gets the place NearestDoorPlace finds, not the
        // exact spot.
        const DoorPlace place =
            NearestDoorPlace(item.at + QPoint(item.size.width() / 2, item.size.height() / 2));
        return DoorAdd{place.direction, place.slot, item.type};
    }
    case RoomItemKind::Sprite:
        return SpriteAdd{OnGrid(item.at.x(), kSpriteStepPixels, kSpriteLastPlace),
                         OnGrid(item.at.y(), kSpriteStepPixels, kSpriteLastPlace), item.type};
    }
    return std::nullopt;
}

// The objects of an object layer whose properties name a room's entry (kind, list, index); others (shapes
// a user drew) are left alone.
void ReadItems(QXmlStreamReader& xml, std::vector<TiledItem>& items) {
    // Expects the reader on the start of the object group and leaves it on the group's end, so the
    // caller's loop goes on with the next element of the map.
    while (xml.readNextStartElement()) {
        if (xml.name() != QStringLiteral("object")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes object = xml.attributes();
        // Tiled stores positions and sizes as decimals, so they are rounded: 63.9 becomes 64. A
        // missing attribute reads as 0.
        const QPoint at(qRound(object.value(QStringLiteral("x")).toDouble()),
                        qRound(object.value(QStringLiteral("y")).toDouble()));
        const QSize size(qRound(object.value(QStringLiteral("width")).toDouble()),
                         qRound(object.value(QStringLiteral("height")).toDouble()));
        QString kind;
        // Optional, because 0 is a valid number here: an absent property must stay distinct from
        // one that is 0.
        std::optional<int32_t> list, index, type;
        while (xml.readNextStartElement()) {
            if (xml.name() != QStringLiteral("properties")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                const QString name = xml.attributes().value(QStringLiteral("name")).toString();
                const QString value = xml.attributes().value(QStringLiteral("value")).toString();
                // A list, index or type that is not a whole number is taken as absent, and the
                // object is then left out below.
                bool number = false;
                const int32_t asNumber = value.toInt(&number);
                if (name == QStringLiteral("kind"))
                    kind = value;
                else if (name == QStringLiteral("list") && number)
                    list = asNumber;
                else if (name == QStringLiteral("index") && number)
                    index = asNumber;
                else if (name == QStringLiteral("type") && number)
                    type = asNumber;
                // Moves to the end of this property. The attributes had to be read before, since
                // they belong to the element the reader stands on.
                xml.skipCurrentElement();
            }
        }
        const std::optional<RoomItemKind> itemKind =
            kind == QStringLiteral("object")   ? std::optional(RoomItemKind::Object)
            : kind == QStringLiteral("door")   ? std::optional(RoomItemKind::Door)
            : kind == QStringLiteral("sprite") ? std::optional(RoomItemKind::Sprite)
                                               : std::nullopt;
        // All four properties are needed. Whether the entry exists in the room is not checked
        // here; ItemEditsOf does that against the record.
        if (itemKind && list && index && type)
            items.push_back(TiledItem{RoomItemRef{*itemKind, *list, *index}, at, *type, size});
    }
}

} // namespace

QString TiledMapFileName(int32_t room) {
    return TilesetName(room) + QStringLiteral(".tmx");
}

// The map text names the picture by this bare file name, so both files must stay in the same
// folder.
QString TiledTilesetFileName(int32_t room) {
    return TilesetName(room) + QStringLiteral("-tiles.png");
}

QImage TiledTilesetPicture(const GameData& data, const RoomOnShow& room) {
    const int32_t count = data.Tile16Count();
    // Rounded up to whole rows: 1000 tiles in 14 columns give 1013 / 14 = 72 rows. An empty table
    // still gets one row, as a picture of height 0 would be a null image.
    const int32_t rows = std::max((count + kPickerColumns - 1) / kPickerColumns, 1);
    QImage tiles = NewBitmap(kPickerWidth, rows * kPickerPlacePixels);
    // The whole table is drawn as one long page, tile n at column n % 14 and row n / 14. Tiled
    // counts a tileset's tiles in the same order, which is what makes gid n + kFirstGid show tile
    // n.
    DrawTilePage(tiles, data, room.graphics, 0, count);
    return tiles;
}

// `tileset` is the size in pixels of the picture from TiledTilesetPicture, written into the map's
// <image> element.
QByteArray TiledMapText(const GameData& data, const RoomOnShow& room, QSize tileset) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // Collected before the header is written, because nextobjectid needs their count.
    const std::vector<PlacedItem> items = ItemsOnShow(room.record, kShowAll);
    xml.writeStartElement(QStringLiteral("map"));
    // Writes to the element started last, so it must be called before that element gets text or a
    // child.
    const auto number = [&xml](const char* name, qint64 value) {
        xml.writeAttribute(QLatin1StringView(name), QString::number(value));
    };
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.8"));
    xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("orthogonal"));
    xml.writeAttribute(QStringLiteral("renderorder"), QStringLiteral("right-down"));
    number("width", kMapTiles);
    number("height", kMapTiles);
    number("tilewidth", kQuadrantPixels);
    number("tileheight", kQuadrantPixels);
    number("infinite", 0);
    // The tile layers take ids 1 and 2 and the object layer 3, so 4 is the next free one. Another
    // layer written below would have to raise it.
    number("nextlayerid", 4);
    number("nextobjectid", qint64(items.size()) + 1);

    xml.writeStartElement(QStringLiteral("tileset"));
    number("firstgid", kFirstGid);
    xml.writeAttribute(QStringLiteral("name"), TilesetName(room.number));
    number("tilewidth", kQuadrantPixels);
    number("tileheight", kQuadrantPixels);
    // ReadTiledMap refuses a map whose count differs from the table's, so a map fits just a table
    // of the same size.
    number("tilecount", data.Tile16Count());
    number("columns", kPickerColumns);
    // An empty element closes itself but still takes the attributes that follow. The
    // writeEndElement after them therefore closes the tileset.
    xml.writeEmptyElement(QStringLiteral("image"));
    xml.writeAttribute(QStringLiteral("source"), TiledTilesetFileName(room.number));
    number("width", tileset.width());
    number("height", tileset.height());
    xml.writeEndElement(); // tileset

    int32_t id = 1;
    for (const int32_t layer : kLayersDrawn) {
        xml.writeStartElement(QStringLiteral("layer"));
        number("id", id++);
        xml.writeAttribute(QStringLiteral("name"), LayerName(layer));
        number("width", kMapTiles);
        number("height", kMapTiles);
        xml.writeStartElement(QStringLiteral("data"));
        xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
        QString csv = QStringLiteral("\n");
        for (int32_t row = 0; row < kMapTiles; ++row) {
            for (int32_t column = 0; column < kMapTiles; ++column) {
                const int32_t tile = TileOf(room.layout, RefOf({column, row}, layer));
                // Shifted by the first gid, so tile 0 is stored as 1 and no place of the room
                // looks empty to Tiled.
                csv += QString::number(tile + kFirstGid);
                // No comma follows the last of the 1024 values: split at commas, the text would
                // otherwise give 1025 and be refused on reading.
                if (row + 1 < kMapTiles || column + 1 < kMapTiles)
                    csv += QLatin1Char(',');
            }
            csv += QLatin1Char('\n');
        }
        xml.writeCharacters(csv);
        xml.writeEndElement(); // data
        xml.writeEndElement(); // layer
    }

    // The objects, doors and sprites, for reference: where each is drawn, and what it is.
    xml.writeStartElement(QStringLiteral("objectgroup"));
    // The counter has passed both tile layers and stands at 3.
    number("id", id);
    xml.writeAttribute(QStringLiteral("name"), kItemsLayer);
    int32_t objectId = 1;
    for (const PlacedItem& item : items) {
        xml.writeStartElement(QStringLiteral("object"));
        number("id", objectId++);
        xml.writeAttribute(QStringLiteral("name"), QString::fromStdString(ItemTitle(item.ref)));
        xml.writeAttribute(QStringLiteral("type"), KindName(item.ref.kind));
        number("x", item.area.x());
        number("y", item.area.y());
        number("width", item.area.width());
        number("height", item.area.height());
        xml.writeStartElement(QStringLiteral("properties"));
        // Kind, list, index and type are what ReadItems needs to find the entry again. The bytes
        // and the summary further down are for the person looking at the map and are ignored on
        // reading.
        WriteProperty(xml, QStringLiteral("kind"), {}, KindName(item.ref.kind));
        WriteProperty(xml, QStringLiteral("list"), QStringLiteral("int"), QString::number(item.ref.list));
        WriteProperty(xml, QStringLiteral("index"), QStringLiteral("int"), QString::number(item.ref.index));
        WriteProperty(xml, QStringLiteral("type"), QStringLiteral("int"),
                      QString::number(ItemType(room.record, item.ref)));
        QStringList bytes;
        // Two digits a byte, in capitals: 10 is written as "0A".
        for (const uint32_t byte : ItemStoredBytes(room.record, item.ref))
            bytes << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        WriteProperty(xml, QStringLiteral("bytes"), {}, bytes.join(QLatin1Char(' ')));
        WriteProperty(xml, QStringLiteral("summary"), {},
                      QString::fromStdString(ItemSummary(room.record, item.ref)));
        xml.writeEndElement(); // properties
        xml.writeEndElement(); // object
    }
    xml.writeEndElement(); // objectgroup
    xml.writeEndElement(); // map
    xml.writeEndDocument();
    return text;
}

// Returns false as soon as one of the two files cannot be written, with `error` handed on to
// AtomicWriteFile.
bool WriteTiledMap(const GameData& data, const RoomOnShow& room, const QString& folder, std::string* error) {
    const QImage tileset = TiledTilesetPicture(data, room);
    // The tileset keeps its transparency (BG2 shows through BG1's pixels of value 0): Qt's PNG writer, not
    // the opaque one of the room pictures.
    QByteArray png;
    // The PNG is made in memory, so that it goes through the same AtomicWriteFile as the map text.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tileset.save(&buffer, "PNG");
    const QByteArray text = TiledMapText(data, room, tileset.size());
    const auto write = [error](const QString& path, const QByteArray& bytes) {
        const std::vector<uint8_t> content(bytes.begin(), bytes.end());
        return AtomicWriteFile(path.toStdString(), content, error);
    };
    // The picture goes first: if it cannot be written, && stops there and no map is stored that
    // refers to it. If just the map fails, the new picture stays in the folder.
    return write(folder + QLatin1Char('/') + TiledTilesetFileName(room.number), png) &&
           write(folder + QLatin1Char('/') + TiledMapFileName(room.number), text);
}

// The result has a layout when the map passed every check, or else an error that begins with
// `file`. The layout is built aside and handed over at the very end, so a half-read one never gets
// out.
TiledMapRead ReadTiledMap(const QByteArray& text, const QString& file, const GameData& data, int32_t room) {
    TiledMapRead read;
    const auto refuse = [&read, &file](const QString& why) {
        read.error = (file + QStringLiteral(": ") + why).toStdString();
        read.layout.reset();
        return read;
    };
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QStringLiteral("map"))
        return refuse(QStringLiteral("not a Tiled map (no <map> element)"));
    const QXmlStreamAttributes map = xml.attributes();
    const auto attribute = [](const QXmlStreamAttributes& of, const char* name) {
        return of.value(QLatin1StringView(name)).toString();
    };
    // A missing number reads as 0. That refuses a map without a size, but lets one without
    // "infinite" pass as finite.
    if (attribute(map, "orientation") != QStringLiteral("orthogonal") ||
        attribute(map, "width").toInt() != kMapTiles || attribute(map, "height").toInt() != kMapTiles ||
        attribute(map, "tilewidth").toInt() != kQuadrantPixels ||
        attribute(map, "tileheight").toInt() != kQuadrantPixels || attribute(map, "infinite").toInt() != 0)
        return refuse(
            QStringLiteral("the map is %1 x %2 tiles of %3x%4 pixels (%5); a room is an orthogonal, "
                           "finite map of 32 x 32 tiles of 16x16 pixels")
                .arg(attribute(map, "width"), attribute(map, "height"), attribute(map, "tilewidth"),
                     attribute(map, "tileheight"), attribute(map, "orientation")));
    // `found` is indexed by the layer's number less 1, which marks each layer as seen.
    WorkLayout layout{};
    std::array<bool, 2> found{};
    // -1 means that no tileset has come yet. This catches a second tileset as well as a layer
    // placed before the first.
    int64_t firstGid = -1;
    while (xml.readNextStartElement()) {
        if (xml.name() == QStringLiteral("tileset")) {
            const QXmlStreamAttributes tileset = xml.attributes();
            if (firstGid >= 0)
                return refuse(
                    QStringLiteral("the map has more than one tileset; a room's map has its own only"));
            if (tileset.hasAttribute(QStringLiteral("source")))
                return refuse(
                    QStringLiteral("the tileset is in another file (%1); a room's map holds its own")
                        .arg(attribute(tileset, "source")));
            // Taken from the map and not assumed to be kFirstGid; the tile numbers below are
            // counted from it.
            firstGid = attribute(tileset, "firstgid").toLongLong();
            const QString name = attribute(tileset, "name");
            const int count = attribute(tileset, "tilecount").toInt();
            // The layout stores bare tile numbers, so the map must be made for this room and for a
            // table of the same length.
            if (name != TilesetName(room) || count != data.Tile16Count())
                return refuse(
                    QStringLiteral("the tileset is '%1' of %2 tiles, not room %3's ('%4' of %5 tiles)")
                        .arg(name)
                        .arg(count)
                        .arg(room)
                        .arg(TilesetName(room))
                        .arg(data.Tile16Count()));
            xml.skipCurrentElement();
            continue;
        }
        if (xml.name() == QStringLiteral("objectgroup")) {
            // Remembers whether any object layer has the expected name. The items themselves are
            // read from every object layer, whatever it is called.
            read.itemsLayer =
                read.itemsLayer || xml.attributes().value(QStringLiteral("name")) == kItemsLayer;
            ReadItems(xml, read.items);
            continue;
        }
        if (xml.name() != QStringLiteral("layer")) {
            // A tile layer inside a <group> is skipped along with the group and then counts as
            // missing.
            xml.skipCurrentElement(); // properties, image layers, ...: not part of the room
            continue;
        }
        const QString name = attribute(xml.attributes(), "name");
        // 0 stands for a name that is neither layer and is refused next, before it could index
        // `found` at -1.
        const int32_t layer = name == QStringLiteral("BG1")   ? kLayerBG1
                              : name == QStringLiteral("BG2") ? kLayerBG2
                                                              : 0;
        if (layer == 0)
            return refuse(QStringLiteral("tile layer '%1': a room's map has the tile layers BG1 and BG2 only")
                              .arg(name));
        if (found[size_t(layer - 1)])
            return refuse(QStringLiteral("layer %1 comes twice").arg(name));
        found[size_t(layer - 1)] = true;
        if (firstGid < 0)
            return refuse(QStringLiteral("layer %1 comes before the tileset").arg(name));
        if (!xml.readNextStartElement() || xml.name() != QStringLiteral("data"))
            return refuse(QStringLiteral("layer %1 has no <data>").arg(name));
        // Without an encoding the tiles are stored as XML elements, hence the word XML in the
        // message.
        const QString encoding = attribute(xml.attributes(), "encoding");
        if (encoding != QStringLiteral("csv") || xml.attributes().hasAttribute(QStringLiteral("compression")))
            return refuse(
                QStringLiteral("layer %1: its data is stored as '%2'; save the map with the tile layer "
                               "format CSV")
                    .arg(name, encoding.isEmpty() ? QStringLiteral("XML") : encoding));
        // The line breaks between rows stay in the values, so each one is trimmed before it is
        // converted.
        const QStringList values = xml.readElementText().split(QLatin1Char(','));
        if (values.size() != kMapTiles * kMapTiles)
            return refuse(
                QStringLiteral("layer %1 holds %2 tiles, not 32 x 32 = 1024").arg(name).arg(values.size()));
        for (int32_t i = 0; i < kMapTiles * kMapTiles; ++i) {
            // Values run row by row: number 70 is column 6, row 2.
            const QuadrantPos pos{i % kMapTiles, i / kMapTiles};
            const QString place =
                QStringLiteral("layer %1, place (%2, %3)").arg(name).arg(pos.column).arg(pos.row);
            bool ok = false;
            // Read as unsigned because the flips use the highest bits: gid 5 mirrored horizontally
            // is 0x80000005, or 2147483653, too large for an int.
            const uint32_t gid = values[i].trimmed().toUInt(&ok);
            if (!ok)
                return refuse(QStringLiteral("%1: '%2' is not a tile id").arg(place, values[i].trimmed()));
            if ((gid & kFlipBits) != 0)
                return refuse(
                    QStringLiteral("%1: the tile is flipped or rotated, which a room's layout cannot "
                                   "store")
                        .arg(place));
            if (gid == 0)
                return refuse(
                    QStringLiteral("%1: the place is empty; every place of a room holds a tile").arg(place));
            // Signed 64-bit, so that a gid below the first one comes out negative and is refused,
            // instead of wrapping round to a huge number.
            const int64_t tile = int64_t(gid) - firstGid;
            if (tile < 0 || tile >= data.Tile16Count())
                return refuse(QStringLiteral("%1: tile %2 is not in the table (0-%3)")
                                  .arg(place)
                                  .arg(tile)
                                  .arg(data.Tile16Count() - 1));
            TileSlot(layout, RefOf(pos, layer)) = int32_t(tile);
        }
        // The reader stands on the end of <data>. Without this step the loop would take the
        // layer's end for the end of the map.
        xml.skipCurrentElement(); // the rest of the layer
    }
    // Broken XML ends the loop just as the end of the map does. It is asked about before the
    // missing layers, so that the message names the real cause.
    if (xml.hasError())
        return refuse(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    for (const int32_t layer : kLayersDrawn)
        if (!found[size_t(layer - 1)])
            return refuse(QStringLiteral("the map has no tile layer %1").arg(LayerName(layer)));
    read.layout = layout;
    return read;
}

// The edits come in a fixed order: changes to existing entries, then removals, then additions.
// Changes and removals name entries by index, so they have to run in this order. Gives nothing
// when a new object names a list that does not exist; `error` may be null.
std::optional<std::vector<ContentEdit>> ItemEditsOf(const Troom& record, const std::vector<TiledItem>& items,
                                                    bool removeMissing, std::string* error) {
    std::vector<ContentEdit> edits;
    std::vector<ContentEdit> additions;
    std::set<std::tuple<RoomItemKind, int32_t, int32_t>> named; // the entries items of the map stand for
    for (const TiledItem& item : items) {
        // An item is new if the record has no such entry or an earlier item already stands for it.
        // Copying an object in Tiled copies its properties too: of two items with list 1, index 4,
        // the first is that entry and the second is added.
        if (!HasItem(record, item.ref) ||
            !named.insert({item.ref.kind, item.ref.list, item.ref.index}).second) {
            std::optional<ContentEdit> added = AdditionOf(item);
            if (!added) {
                if (error != nullptr)
                    *error = ItemTitle(item.ref) + ": object list " + std::to_string(item.ref.list) +
                             " does not exist (lists 1-3)";
                return std::nullopt;
            }
            additions.push_back(*added);
            continue;
        }
        // Measured from where the entry is drawn now, so an item left in place gives a zero delta
        // and no move.
        const QPoint delta = item.at - ItemArea(record, item.ref).topLeft();
        std::optional<ContentEdit> moved;
        if (!delta.isNull())
            moved = ItemMovedBy(record, item.ref, delta);
        const bool retyped = item.type != ItemType(record, item.ref);
        switch (item.ref.kind) {
        case RoomItemKind::Door: {
            // One door word holds wall, slot and type: the move's edit takes the new type too.
            const DoorWord door{uint32_t(record.doors[size_t(item.ref.index)])};
            // A door that did not move starts from its present wall and slot, so a change of type
            // alone keeps its place. std::get requires that a door's move is a DoorEdit and throws
            // otherwise.
            DoorEdit edit = moved ? std::get<DoorEdit>(*moved)
                                  : DoorEdit{item.ref.index, door.Direction(), door.Slot(), door.Type()};
            edit.type = item.type;
            if (moved || retyped)
                edits.push_back(edit);
            break;
        }
        case RoomItemKind::Object:
            // Place and type are separate edits for objects, and for sprites below, so one item
            // can add two, one or none.
            if (moved)
                edits.push_back(*moved);
            if (retyped)
                edits.push_back(ObjectTypeEdit{item.ref.list, item.ref.index, item.type});
            break;
        case RoomItemKind::Sprite:
            if (moved)
                edits.push_back(*moved);
            if (retyped)
                edits.push_back(SpriteNumberEdit{item.ref.index, item.type});
            break;
        }
    }
    if (removeMissing) {
        // Last first in each list, so that the indices before a removed entry still hold.
        const auto removeMissingOf = [&](RoomItemKind kind, int32_t list, size_t count, auto removal) {
            // With entries 1 and 3 missing, 3 is removed and then 1. The other way round, entry 3
            // would have moved to 2 before its turn.
            for (int32_t index = int32_t(count) - 1; index >= 0; --index)
                if (named.count({kind, list, index}) == 0)
                    edits.push_back(removal(index));
        };
        // Object lists count from 1 in references and edits, but from 0 in the record's array.
        for (int32_t list = 1; list <= kObjectLists; ++list)
            removeMissingOf(RoomItemKind::Object, list, record.objectBytes[size_t(list - 1)].size(),
                            [list](int32_t index) -> ContentEdit {
                                return ObjectRemove{list, index};
                            });
        // Doors and sprites are looked up under list 0, so their items must carry list 0 too, or
        // their entries would count as missing.
        removeMissingOf(RoomItemKind::Door, 0, record.doors.size(),
                        [](int32_t index) -> ContentEdit { return DoorRemove{index}; });
        removeMissingOf(RoomItemKind::Sprite, 0, record.sprites.size(),
                        [](int32_t index) -> ContentEdit { return SpriteRemove{index}; });
    }
    // Additions come last: they go to the end of their lists and shift none of the indices used
    // before.
    edits.insert(edits.end(), additions.begin(), additions.end());
    return edits;
}

} // namespace korvu
