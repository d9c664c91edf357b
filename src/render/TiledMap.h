#pragma once
// A room as a map of the Tiled editor (TMX, https://doc.mapeditor.org/en/stable/reference/tmx-map-format/)
// and back. The map is 32 x 32 tiles of 16x16 pixels with two tile layers, BG2 under BG1 (named so), whose
// tile ids are the 16x16 tile numbers (gid = number + 1, as the tileset starts at 1), so the picker and
// Tiled agree; its tileset is every 16x16 tile of the table drawn with the room's graphics (14 across, as
// the picker, transparent where a pixel is 0); an object layer holds the room's objects, doors and sprites
// as rectangles at their pixels, with their kind, list, index, type (a sprite's number), stored bytes and
// a summary as properties. Written and read with Qt's XML stream classes. Reading takes the two tile
// layers back as a work layout, or refuses the whole map with the layer, place and what is wrong.
#include "gamedata/GameData.h"
#include "gamedata/RoomGeometry.h"
#include "render/RoomItems.h"
#include "render/RoomOnShow.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace korvu {

// "room-097.tmx" and "room-097-tiles.png": a room's files in the folder it is exported to.
QString TiledMapFileName(int32_t room);
QString TiledTilesetFileName(int32_t room);
// The tileset's picture and the map's text.
QImage TiledTilesetPicture(const GameData& data, const RoomOnShow& room);
QByteArray TiledMapText(const GameData& data, const RoomOnShow& room, QSize tileset);
// Writes both files of `room` into `folder` (each whole or not at all). False with `error` naming the file.
bool WriteTiledMap(const GameData& data, const RoomOnShow& room, const QString& folder, std::string* error);

// An object of the map's Items layer whose properties name an entry of the room: where its rectangle lies
// now and its type (a sprite's number).
struct TiledItem {
    RoomItemRef ref;
    QPoint at;
    int32_t type = 0;
    QSize size; // of its rectangle: a new door goes to the place nearest the rectangle's centre
};

// What reading a map gave: the layout of its two tile layers and the items named in its Items layer, or
// why the map does not fit the room.
struct TiledMapRead {
    std::optional<WorkLayout> layout;
    std::vector<TiledItem> items;
    bool itemsLayer = false; // the map has an object layer named Items: an entry it lacks was removed
    std::string error;
};
// Reads `text` (a map file's content, named `file` in messages) as a map of room `room` of `data`: the size,
// the tileset (the room's, with the image's tile count), both layers (CSV), every tile in the table and
// neither flipped nor rotated.
TiledMapRead ReadTiledMap(const QByteArray& text, const QString& file, const GameData& data, int32_t room);

// The edits that bring `record`'s items where the map has them (import --objects): a move where an item's
// rectangle moved (on its kind's grid, render/RoomItems.h's ItemMovedBy), a new type where its type
// changed; with `removeMissing`, the removal of every entry no item of the map names; and an addition at
// the end of its list for every item that names no entry of the room, or one an earlier item named already
// (a copy, as Tiled's Duplicate makes): an object or sprite at its rectangle's top-left on its kind's grid,
// a door at the place nearest the rectangle's centre. The edits name entries by their indices as stored:
// moves and new types first, then the removals (last first), then the additions. Nothing, and `error`
// naming the item, for a new object of a list that does not exist.
std::optional<std::vector<ContentEdit>> ItemEditsOf(const Troom& record, const std::vector<TiledItem>& items,
                                                    bool removeMissing, std::string* error);

} // namespace korvu
