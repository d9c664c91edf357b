#include "cli/RoomJson.h"

#include "gamedata/NameTables.h"
#include "gamedata/RoomContentEdits.h"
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

} // namespace

QJsonObject RoomJson(const GameData& data, int32_t room) {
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
    // Where the room's tables lie in the image, and the other rooms that point at the same ones.
    json.insert(QStringLiteral("headerOffset"), record.places.header);
    json.insert(QStringLiteral("objectDataOffset"), record.places.objectData);
    json.insert(QStringLiteral("spriteDataOffset"), record.places.spriteData);
    json.insert(QStringLiteral("headerSharedWith"), Numbers(RoomsSharing(data, room, SharedTable::Header)));
    json.insert(QStringLiteral("objectsSharedWith"), Numbers(RoomsSharing(data, room, SharedTable::Objects)));
    json.insert(QStringLiteral("spritesSharedWith"), Numbers(RoomsSharing(data, room, SharedTable::Sprites)));
    return json;
}

void WriteImageJson(const DocumentView& view, const QString& file, std::optional<int32_t> room,
                    const std::function<void(const QByteArray&)>& write, JsonLayout layout) {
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
        piece = text(RoomJson(view.Data(), r));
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
