#include "cli/RoomJson.h"

#include "gamedata/NameTables.h"
#include "gamedata/RoomContentEdits.h"
#include "gamedata/RoomGeometry.h"
#include "rom/RomOffsets.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvu::cli {

namespace {

template <class Container> QJsonArray Numbers(const Container& values) {
    QJsonArray array;
    for (const auto& value : values)
        array.append(qint64(value));
    return array;
}

// "0x0FC2D4": a ROM offset as ROM hackers read it, at least six hex digits (all of a 16 MiB image).
QString HexOffsetText(int32_t offset) {
    constexpr int kDigits = 6;
    return QStringLiteral("0x") +
           QString::number(uint32_t(offset), 16).toUpper().rightJustified(kDigits, u'0');
}

// What an item's number is: an object type, a door type or a sprite number, under `key`, with its name
// beside it ("name") when it has one: the user's names file's, or for sprites the built-in name.
enum class ItemNumber { ObjectType, DoorType, SpriteNumber };
void InsertNumber(QJsonObject& item, ItemNumber kind, const QString& key, int32_t number,
                  const Names& names) {
    item.insert(key, number);
    QString name;
    switch (kind) {
    case ItemNumber::ObjectType:
        name = Names::Of(names.objectTypes, number);
        break;
    case ItemNumber::DoorType:
        name = Names::Of(names.doorTypes, number);
        break;
    case ItemNumber::SpriteNumber:
        name = Names::Of(names.sprites, number);
        if (name.isEmpty() && number >= 0 && size_t(number) < spriteNames.size())
            name = QString::fromUtf8(spriteNames[size_t(number)].data(),
                                     qsizetype(spriteNames[size_t(number)].size()));
        break;
    }
    if (!name.isEmpty())
        item.insert(QStringLiteral("name"), name);
}

// Each list's entries decoded as the editor shows them: where the item's top-left pixel lies in the
// 512x512 room picture and what it is.
QJsonArray DecodedObjects(const Troom& record, const Names& names) {
    QJsonArray objects;
    for (int32_t list = 1; list <= 3; ++list) {
        const std::vector<int32_t>& entries = record.ObjectList(list);
        for (size_t index = 0; 2 * index + 1 < entries.size(); ++index) {
            const ObjectPlace place = ObjectPlaceOf(entries[2 * index]);
            QJsonObject object{{QStringLiteral("list"), list},
                               {QStringLiteral("index"), qint64(index)},
                               {QStringLiteral("x"), qint64(place.x)},
                               {QStringLiteral("y"), qint64(place.y)}};
            InsertNumber(object, ItemNumber::ObjectType, QStringLiteral("type"), entries[2 * index + 1],
                         names);
            objects.append(object);
        }
    }
    return objects;
}

QJsonArray DecodedDoors(const Troom& record, const Names& names) {
    QJsonArray doors;
    for (size_t index = 0; index < record.doors.size(); ++index) {
        const DoorWord word{uint32_t(record.doors[index])};
        const auto [x, y] = DoorPosition(word.Direction(), word.Slot());
        QJsonObject door{{QStringLiteral("index"), qint64(index)},
                         {QStringLiteral("x"), x},
                         {QStringLiteral("y"), y},
                         {QStringLiteral("direction"), word.Direction()},
                         {QStringLiteral("slot"), word.Slot()}};
        InsertNumber(door, ItemNumber::DoorType, QStringLiteral("type"), word.Type(), names);
        doors.append(door);
    }
    return doors;
}

QJsonArray DecodedSprites(const Troom& record, const Names& names) {
    QJsonArray sprites;
    for (size_t index = 0; index < record.sprites.size(); ++index) {
        const SpritePixel pixel = SpritePixelOf(record.sprites[index]);
        QJsonObject sprite{{QStringLiteral("index"), qint64(index)},
                           {QStringLiteral("x"), pixel.x},
                           {QStringLiteral("y"), pixel.y}};
        InsertNumber(sprite, ItemNumber::SpriteNumber, QStringLiteral("number"), record.sprites[index].number,
                     names);
        sprites.append(sprite);
    }
    return sprites;
}

} // namespace

QJsonObject RoomJson(const GameData& data, int32_t room, const Names& names) {
    const Troom& record = data.rooms[size_t(room)];
    QJsonArray sprites;
    for (const SpriteEntry& sprite : record.sprites)
        sprites.append(QJsonArray{int(sprite.number), int(sprite.column), int(sprite.row)});
    QJsonObject json;
    json.insert(QStringLiteral("room"), room);
    json.insert(QStringLiteral("header"), Numbers(record.header));
    json.insert(QStringLiteral("layoutNumber"), record.GetLayoutNumber());
    json.insert(QStringLiteral("telepathicMessage"), record.GetTelepathicMessage());
    json.insert(QStringLiteral("paletteSet"), Numbers(record.paletteSet));
    json.insert(QStringLiteral("pitsHurt"), data.pitsHurt[size_t(room)]);
    json.insert(QStringLiteral("tag1"), QString::fromStdString(TagText(record.GetTag1())));
    json.insert(QStringLiteral("tag2"), QString::fromStdString(TagText(record.GetTag2())));
    json.insert(QStringLiteral("bg1Layout"), Numbers(record.bg1Layout));
    json.insert(QStringLiteral("bg2Layout"), Numbers(record.bg2Layout));
    json.insert(QStringLiteral("objects1"), Numbers(record.objects1));
    json.insert(QStringLiteral("objects2"), Numbers(record.objects2));
    json.insert(QStringLiteral("objects3"), Numbers(record.objects3));
    json.insert(QStringLiteral("doors"), Numbers(record.doors));
    json.insert(QStringLiteral("sprites"), sprites);
    json.insert(QStringLiteral("decodedObjects"), DecodedObjects(record, names));
    json.insert(QStringLiteral("decodedDoors"), DecodedDoors(record, names));
    json.insert(QStringLiteral("decodedSprites"), DecodedSprites(record, names));
    // Where the room's tables lie in the image, and the other rooms that point at the same ones.
    json.insert(QStringLiteral("headerOffset"), record.places.header);
    json.insert(QStringLiteral("objectDataOffset"), record.places.objectData);
    json.insert(QStringLiteral("spriteDataOffset"), record.places.spriteData);
    json.insert(QStringLiteral("headerOffsetHex"), HexOffsetText(record.places.header));
    json.insert(QStringLiteral("objectDataOffsetHex"), HexOffsetText(record.places.objectData));
    json.insert(QStringLiteral("spriteDataOffsetHex"), HexOffsetText(record.places.spriteData));
    json.insert(QStringLiteral("headerSharedWith"), Numbers(RoomsSharing(data, room, SharedTable::Header)));
    json.insert(QStringLiteral("objectsSharedWith"), Numbers(RoomsSharing(data, room, SharedTable::Objects)));
    json.insert(QStringLiteral("spritesSharedWith"), Numbers(RoomsSharing(data, room, SharedTable::Sprites)));
    return json;
}

void WriteImageJson(const DocumentView& view, const QString& file, std::optional<int32_t> room,
                    const std::function<void(const QByteArray&)>& write, JsonLayout layout,
                    const Names& names) {
    // The same bytes QJsonDocument writes for the whole object ({"copierHeader", "file", "rooms", "size",
    // "tile16Count"}, keys in that sorted order), made a room at a time: a damaged image can hold rooms
    // with long object lists, and the whole document at once would take hundreds of MiB.
    QJsonObject head;
    head.insert(QStringLiteral("copierHeader"), view.Image()->HasCopierHeader());
    head.insert(QStringLiteral("file"), file);
    QJsonObject tail;
    tail.insert(QStringLiteral("size"), qint64(view.Image()->data.size()));
    tail.insert(QStringLiteral("tile16Count"), view.Data().Tile16Count());
    const bool indented = layout == JsonLayout::Indented;
    const auto text = [indented](const QJsonObject& object) {
        return QJsonDocument(object).toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact);
    };

    QByteArray piece = text(head);
    if (indented) {
        piece.chop(3); // "\n}\n": the rooms follow
        piece += ",\n    \"rooms\": [\n";
    } else {
        piece.chop(1); // the closing brace: the rooms follow
        piece += ",\"rooms\":[";
    }
    write(piece);
    bool first = true;
    for (int32_t r = 0; r < offsets::kRoomCount; ++r) {
        if (room && *room != r)
            continue;
        piece = text(RoomJson(view.Data(), r, names));
        if (indented) {
            // Two levels deeper (the object, then the array): every line moves eight places right.
            piece.chop(1);
            piece.replace("\n", "\n        ");
            piece.prepend("        ");
        }
        if (!first)
            piece.prepend(indented ? ",\n" : ",");
        first = false;
        write(piece);
    }
    piece = text(tail);
    if (indented) {
        piece.remove(0, 1); // "{": these keys continue the object
        write("\n    ]," + piece);
    } else {
        piece[0] = ','; // the opening brace: these keys continue the object
        write("]" + piece);
    }
}

} // namespace korvu::cli
