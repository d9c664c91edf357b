#pragma once
// The items of a room that the Select tool picks, outlines and moves: the objects of the three object
// lists, the doors and the sprites, each with the area the room view draws it in. Hit testing follows
// the drawing order backwards, so the item picked is the one the user sees on top.
#include "gamedata/ContentEdit.h"
#include "gamedata/RoomData.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvu {

enum class RoomItemKind { Object, Door, Sprite };

// One entry of a room's lists: object `index` of list 1-3, door `index`, or sprite `index`. Indexes
// count from 0 in the order the lists are stored in the image.
struct RoomItemRef {
    RoomItemKind kind = RoomItemKind::Object;
    int32_t list = 1; // the object list, 1-3; 0 for doors and sprites
    int32_t index = 0;
    bool operator==(const RoomItemRef&) const = default;
};

// An item and the room pixels it covers.
struct PlacedItem {
    RoomItemRef ref;
    QRect area;
};

// Whether `ref` names an entry `record` has.
bool HasItem(const Troom& record, const RoomItemRef& ref);

// The room pixels item `ref` covers: an object's drawn tiles (the 16x16 outline of a type drawn as a
// placeholder), a door's graphic on its wall, a sprite's frame. Empty for an item the record lacks.
QRect ItemArea(const Troom& record, const RoomItemRef& ref);

// The items the room view shows under `showFlags` (kShowSprites ... kShowDoors), topmost first: sprite
// frames, doors, the third object list, the first (with BG1), the second (with BG2).
std::vector<PlacedItem> ItemsOnShow(const Troom& record, uint32_t showFlags);
// The topmost item shown at room pixel `point`.
std::optional<RoomItemRef> ItemAt(const Troom& record, uint32_t showFlags, QPoint point);
// The shown item after `current` (or before it, `backwards`) in the order the lists are stored: objects
// of list 1, 2, 3, doors, sprites; wraps round. The first (last) shown item when `current` is none or
// not shown; none when nothing is shown.
std::optional<RoomItemRef> NextItemOnShow(const Troom& record, uint32_t showFlags,
                                          const std::optional<RoomItemRef>& current, bool backwards = false);

// The top-left room pixel of the item: where a move takes it from.
QPoint ItemPlace(const Troom& record, const RoomItemRef& ref);
// A door's wall (0 top, 1 bottom, 2 left, 3 right) and slot.
struct DoorPlace {
    int32_t direction = 0;
    int32_t slot = 0;
    bool operator==(const DoorPlace&) const = default;
};
// The door place whose graphic's centre lies nearest `centre` (room pixels): where a dragged door lands,
// in the nearest slot of the nearest wall. Slots 12-15 repeat the places of 6-9 and are not offered.
DoorPlace NearestDoorPlace(QPoint centre);
// The room pixels a door graphic of `place` covers.
QRect DoorArea(const DoorPlace& place);

// The edit that moves item `ref` by `delta` room pixels from where it stands, on its grid: an object to
// the nearest multiple of 8 (0-504), a sprite of 16 (0-496), a door to the door place nearest its moved
// centre. What a drag makes.
ContentEdit ItemMovedBy(const Troom& record, const RoomItemRef& ref, QPoint delta);
// The edit that moves item `ref` one step in direction (dx, dy) (each -1, 0 or 1): an object 8 pixels, a
// sprite 16, a door to the nearest door place that way (none when there is none). What an arrow key makes.
std::optional<ContentEdit> ItemStepped(const Troom& record, const RoomItemRef& ref, int dx, int dy);

// "top wall", "bottom wall", "left wall", "right wall": a door word's direction (bits 0-1) by name.
std::string WallName(int32_t direction);
// "object 2 of list 1", "door 0", "sprite 3": the item as the status bar and the panel name it.
std::string ItemTitle(const RoomItemRef& ref);
// One line about the item for the status bar: its title and what it is ("object 2 of list 1: type 12 at
// (64, 32)", "door 0: type 12, top wall, slot 3", "sprite 3: 0x1A NAME at (32, 48)").
std::string ItemSummary(const Troom& record, const RoomItemRef& ref);

// The bytes item `ref`'s entry is stored as, in the image's order: an object's four (when the record kept
// them), a door word's two (low byte first), a sprite's three (row, column, number). Empty for an item the
// record lacks.
std::vector<uint32_t> ItemStoredBytes(const Troom& record, const RoomItemRef& ref);
// The item's type: an object's type, a door's type, a sprite's number.
int32_t ItemType(const Troom& record, const RoomItemRef& ref);

// The selection's outline over `area` of a 512x512 room picture: a two-pixel frame, white inside black,
// that reads on any floor.
void DrawSelectionOutline(QImage& bitmap, const QRect& area);

} // namespace korvu
