/*
 * Turns the object, door and sprite lists of a room record into items that can be picked,
 * described and moved. An item is named by kind, list and index; HasItem decides whether that name
 * fits the record, and ItemArea gives the pixels that hit testing compares with. Picking walks the
 * shown items topmost first, while going to the next item follows stored order, so each order has
 * its own function. Moves read the record and return a ContentEdit; nothing here writes to the
 * record.
 */
#include "render/RoomItems.h"

#include "gamedata/NameTables.h"
#include "gamedata/RoomGeometry.h"
#include "gamedata/door.h"
#include "render/ObjectTiles.h"
#include "render/RoomOnShow.h"
#include "render/RoomOverlay.h"
#include "render/TileBlit.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace korvu {

namespace {

// Both door searches stop here, so a door standing in slot 12-15 is given one of slots 0-11 when
// it is moved.
constexpr int32_t kDistinctDoorSlots = 12;   // slots 12-15 repeat the places of slots 6-9
constexpr int32_t kDoorDirections = 4;       // top, bottom, left, right
constexpr QRgb kOutlineInside = 0xFFFFFFFF;  // the selection's inner ring
constexpr QRgb kOutlineOutside = 0xFF000000; // and its outer ring, so that it reads on any floor
constexpr int64_t kPerpendicularWeight = 2;  // a door step prefers places straight ahead
// Indexed by a door's direction number, so the order must stay that of DoorPlace.
constexpr const char* kWallNames[] = {"top wall", "bottom wall", "left wall", "right wall"};

// The bound behind every HasItem check. An object entry takes two values, place then type, so a
// list of 6 values holds 3 objects. A list number outside 1-3 counts as empty, which keeps it from
// reaching ObjectList; doors and sprites ignore the number.
int32_t ItemCount(const Troom& record, RoomItemKind kind, int32_t list) {
    switch (kind) {
    case RoomItemKind::Object:
        return list >= 1 && list <= 3 ? int32_t(record.ObjectList(list).size() / 2) : 0;
    case RoomItemKind::Door:
        return int32_t(record.doors.size());
    case RoomItemKind::Sprite:
        return int32_t(record.sprites.size());
    }
    return 0;
}

// The 8x8 tiles an object type draws, relative to its top-left corner; the placeholder's 16x16 square for
// a type the view has no tiles of.
QRect ObjectShape(int32_t type) {
    if (!IsKnownObjectType(type)) {
        return QRect(0, 0, kUnknownObjectMarkerSide, kUnknownObjectMarkerSide);
    }
    QRect shape;
    const ObjectEntry& entry = ObjectEntryFor(type);
    for (int j = 0; j < kObjectEntryWords && entry[size_t(j)] != kObjectEntryEnd; ++j) {
        // A skipped word draws nothing but still uses up its position j, so the words after it
        // keep their offsets.
        if (entry[size_t(j)] != kObjectEntrySkip) {
            // The union is a bounding rectangle: tiles at (0, 0) and (8, 8) give a 16x16 square,
            // and a click in its undrawn corners hits the object too.
            shape |= QRect(ObjectWordDx(j), ObjectWordDy(j), kTilePixels, kTilePixels);
        }
    }
    // An entry without a drawn word still gets one tile of area, so that it can be clicked and
    // outlined.
    return shape.isEmpty() ? QRect(0, 0, kTilePixels, kTilePixels) : shape;
}

DoorPlace DoorPlaceOf(int32_t word) {
    const DoorWord door{uint32_t(word)};
    return {door.Direction(), door.Slot()};
}

// Every shown item of one list, last entry first (drawn last, it lies on top).
void AddShown(std::vector<PlacedItem>& items, const Troom& record, RoomItemKind kind, int32_t list) {
    for (int32_t index = ItemCount(record, kind, list) - 1; index >= 0; --index) {
        const RoomItemRef ref{kind, list, index};
        items.push_back({ref, ItemArea(record, ref)});
    }
}

// The lists the room view shows under `showFlags`, in the order they are stored.
std::vector<std::pair<RoomItemKind, int32_t>> ListsOnShow(uint32_t showFlags) {
    // Storage order, for NextItemOnShow. ItemsOnShow tests the same flags in drawing order, so a
    // change to what a flag shows belongs in both. The third object list depends on kShowObjects
    // alone.
    std::vector<std::pair<RoomItemKind, int32_t>> lists;
    if ((showFlags & kShowObjects) != 0) {
        if ((showFlags & kShowBG1) != 0) {
            lists.push_back({RoomItemKind::Object, 1});
        }
        if ((showFlags & kShowBG2) != 0) {
            lists.push_back({RoomItemKind::Object, 2});
        }
        lists.push_back({RoomItemKind::Object, 3});
    }
    if ((showFlags & kShowDoors) != 0) {
        lists.push_back({RoomItemKind::Door, 0});
    }
    if ((showFlags & kShowSprites) != 0) {
        lists.push_back({RoomItemKind::Sprite, 0});
    }
    return lists;
}

} // namespace

bool HasItem(const Troom& record, const RoomItemRef& ref) {
    return ref.index >= 0 && ref.index < ItemCount(record, ref.kind, ref.list);
}

QRect DoorArea(const DoorPlace& place) {
    // Covers the door's own place only, not the second graphic that DrawDoorList puts on the
    // opposite wall for slots 6 and up of the top and left walls.
    const auto [x, y] = DoorPosition(place.direction, place.slot);
    return QRect(x, y, DoorColumns(place.direction) * kTilePixels, DoorRows(place.direction) * kTilePixels);
}

QRect ItemArea(const Troom& record, const RoomItemRef& ref) {
    if (!HasItem(record, ref)) {
        return {};
    }
    switch (ref.kind) {
    case RoomItemKind::Object: {
        const std::vector<int32_t>& list = record.ObjectList(ref.list);
        // Entry n has its place at 2n and its type at 2n + 1: index 3 reads values 6 and 7. The
        // shape is relative to the object's corner, hence the translation.
        const ObjectPlace place = ObjectPlaceOf(list[size_t(2 * ref.index)]);
        return ObjectShape(list[size_t(2 * ref.index + 1)]).translated(int(place.x), int(place.y));
    }
    case RoomItemKind::Door:
        return DoorArea(DoorPlaceOf(record.doors[size_t(ref.index)]));
    case RoomItemKind::Sprite: {
        const SpriteEntry& sprite = record.sprites[size_t(ref.index)];
        return QRect(SpritePlace(sprite.column, sprite.row), QSize(kSpriteStepPixels, kSpriteStepPixels));
    }
    }
    return {};
}

// The reverse of the drawing order: the base holds list 2, then DrawRoomOverlay draws list 1, list
// 3, doors and sprites over it. ItemAt takes the first hit, so a change of the drawing order must
// be repeated here.
std::vector<PlacedItem> ItemsOnShow(const Troom& record, uint32_t showFlags) {
    std::vector<PlacedItem> items;
    if ((showFlags & kShowSprites) != 0) {
        AddShown(items, record, RoomItemKind::Sprite, 0);
    }
    if ((showFlags & kShowDoors) != 0) {
        AddShown(items, record, RoomItemKind::Door, 0);
    }
    if ((showFlags & kShowObjects) != 0) {
        AddShown(items, record, RoomItemKind::Object, 3);
        if ((showFlags & kShowBG1) != 0) {
            AddShown(items, record, RoomItemKind::Object, 1);
        }
        if ((showFlags & kShowBG2) != 0) {
            AddShown(items, record, RoomItemKind::Object, 2);
        }
    }
    return items;
}

std::optional<RoomItemRef> ItemAt(const Troom& record, uint32_t showFlags, QPoint point) {
    for (const PlacedItem& item : ItemsOnShow(record, showFlags)) {
        if (item.area.contains(point)) {
            return item.ref;
        }
    }
    return std::nullopt;
}

std::optional<RoomItemRef> NextItemOnShow(const Troom& record, uint32_t showFlags,
                                          const std::optional<RoomItemRef>& current, bool backwards) {
    std::vector<RoomItemRef> order;
    for (const auto& [kind, list] : ListsOnShow(showFlags)) {
        for (int32_t index = 0; index < ItemCount(record, kind, list); ++index) {
            order.push_back({kind, list, index});
        }
    }
    if (order.empty()) {
        return std::nullopt;
    }
    // The comparison includes the list number, so a door or sprite reference must carry list 0,
    // not the default 1, to be found. One that is not found starts from an end of the order, like
    // no current item.
    const auto at = current ? std::find(order.begin(), order.end(), *current) : order.end();
    if (at == order.end()) {
        return backwards ? order.back() : order.front();
    }
    const size_t i = size_t(at - order.begin());
    // The size is added before 1 is taken away because size_t cannot go below zero: with 5 items,
    // backwards from 0 gives (0 + 5 - 1) % 5 = 4, and forwards from 4 gives 5 % 5 = 0.
    return backwards ? order[(i + order.size() - 1) % order.size()] : order[(i + 1) % order.size()];
}

QPoint ItemPlace(const Troom& record, const RoomItemRef& ref) {
    if (!HasItem(record, ref)) {
        return {};
    }
    // An object's place is not always the corner of its area: when its leftmost drawn tile lies 8
    // pixels in, an object at x 64 has an area starting at 72. Moving from the area would shift it
    // by that gap.
    if (ref.kind == RoomItemKind::Object) {
        const ObjectPlace place = ObjectPlaceOf(record.ObjectList(ref.list)[size_t(2 * ref.index)]);
        return QPoint(int(place.x), int(place.y));
    }
    return ItemArea(record, ref).topLeft();
}

DoorPlace NearestDoorPlace(QPoint centre) {
    DoorPlace nearest;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (int32_t direction = 0; direction < kDoorDirections; ++direction) {
        for (int32_t slot = 0; slot < kDistinctDoorSlots; ++slot) {
            const QRect area = DoorArea({direction, slot});
            // Twice the centre, so that the 24-pixel sides' centres stay whole numbers.
            const int64_t dx = int64_t(area.left()) * 2 + area.width() - int64_t(centre.x()) * 2;
            const int64_t dy = int64_t(area.top()) * 2 + area.height() - int64_t(centre.y()) * 2;
            const int64_t distance = dx * dx + dy * dy;
            // Strictly less, so of equally near places the lowest direction, then the lowest slot,
            // wins. The first candidate always beats the starting maximum, so the result is a real
            // place.
            if (distance < best) {
                best = distance;
                nearest = {direction, slot};
            }
        }
    }
    return nearest;
}

namespace {

// `value` to the nearest multiple of `grid` in 0-last.
int Snapped(int value, int grid, int last) {
    // Halves round up, and the negative branch allows for division cutting toward zero. With grid
    // 8, 11 gives 8, 12 gives 16, -4 gives 0 and -5 gives -8, which the clamp then lifts to 0.
    const int nearest = (value >= 0 ? value + grid / 2 : value - grid / 2 + 1) / grid * grid;
    return std::clamp(nearest, 0, last);
}

std::optional<DoorPlace> DoorPlaceToward(const DoorPlace& from, int dx, int dy) {
    const QPoint centre = DoorArea(from).center();
    std::optional<DoorPlace> best;
    int64_t bestScore = std::numeric_limits<int64_t>::max();
    for (int32_t direction = 0; direction < kDoorDirections; ++direction) {
        for (int32_t slot = 0; slot < kDistinctDoorSlots; ++slot) {
            const QPoint offset = DoorArea({direction, slot}).center() - centre;
            const int64_t along = int64_t(offset.x()) * dx + int64_t(offset.y()) * dy;
            const int64_t across = std::abs(int64_t(offset.x()) * dy - int64_t(offset.y()) * dx);
            // For a step right, a place 40 pixels straight ahead scores 40, while one 24 ahead and
            // 16 aside scores 24 + 2 * 16 = 56 and loses. Requiring along > 0 rules out places
            // behind or level with the door, its own place included.
            const int64_t score = along + kPerpendicularWeight * across;
            if (along > 0 && score < bestScore) {
                bestScore = score;
                best = DoorPlace{direction, slot};
            }
        }
    }
    return best;
}

} // namespace

ContentEdit ItemMovedBy(const Troom& record, const RoomItemRef& ref, QPoint delta) {
    // A missing item counts as standing at (0, 0), and the edit still carries the index as passed,
    // so callers check HasItem first, as ItemStepped does.
    const QPoint to = ItemPlace(record, ref) + delta;
    switch (ref.kind) {
    case RoomItemKind::Object:
        return ObjectMove{ref.list, ref.index, Snapped(to.x(), kObjectGridPixels, kObjectLastPlace),
                          Snapped(to.y(), kObjectGridPixels, kObjectLastPlace)};
    case RoomItemKind::Sprite:
        return SpriteMove{ref.index, Snapped(to.x(), kSpriteStepPixels, kSpriteLastPlace),
                          Snapped(to.y(), kSpriteStepPixels, kSpriteLastPlace)};
    case RoomItemKind::Door: {
        // Only direction and slot change; the type is read from the old word and passed on in the
        // edit.
        const int32_t word = HasItem(record, ref) ? record.doors[size_t(ref.index)] : 0;
        const DoorPlace place = NearestDoorPlace(DoorArea(DoorPlaceOf(word)).center() + delta);
        return DoorEdit{ref.index, place.direction, place.slot, DoorWord{uint32_t(word)}.Type()};
    }
    }
    return {};
}

std::optional<ContentEdit> ItemStepped(const Troom& record, const RoomItemRef& ref, int dx, int dy) {
    if (!HasItem(record, ref) || (dx == 0 && dy == 0)) {
        return std::nullopt;
    }
    switch (ref.kind) {
    case RoomItemKind::Object:
        // At the border the clamp holds the object: from 504 a step right aims at 512 and yields
        // an edit to 504 again. A door with no place that way yields no edit.
        return ItemMovedBy(record, ref, QPoint(dx, dy) * kObjectGridPixels);
    case RoomItemKind::Sprite:
        return ItemMovedBy(record, ref, QPoint(dx, dy) * kSpriteStepPixels);
    case RoomItemKind::Door: {
        const int32_t word = record.doors[size_t(ref.index)];
        const std::optional<DoorPlace> place = DoorPlaceToward(DoorPlaceOf(word), dx, dy);
        if (!place) {
            return std::nullopt;
        }
        return DoorEdit{ref.index, place->direction, place->slot, DoorWord{uint32_t(word)}.Type()};
    }
    }
    return std::nullopt;
}

std::string WallName(int32_t direction) {
    // The mask keeps the index within the four names for any number: 5 reads as 1, "bottom wall".
    return kWallNames[direction & int32_t(DoorWord::kDirectionMask)];
}

std::string ItemTitle(const RoomItemRef& ref) {
    switch (ref.kind) {
    case RoomItemKind::Object:
        return "object " + std::to_string(ref.index) + " of list " + std::to_string(ref.list);
    case RoomItemKind::Door:
        return "door " + std::to_string(ref.index);
    case RoomItemKind::Sprite:
        return "sprite " + std::to_string(ref.index);
    }
    return {};
}

std::string ItemSummary(const Troom& record, const RoomItemRef& ref) {
    if (!HasItem(record, ref)) {
        return {};
    }
    const QPoint place = ItemPlace(record, ref);
    const std::string at = " at (" + std::to_string(place.x()) + ", " + std::to_string(place.y()) + ")";
    switch (ref.kind) {
    case RoomItemKind::Object: {
        // A type the view has no tiles for is drawn as an outline: the summary says so.
        const int32_t type = record.ObjectList(ref.list)[size_t(2 * ref.index + 1)];
        return ItemTitle(ref) + ": type " + std::to_string(type) +
               (IsKnownObjectType(type) ? "" : " (no tiles: drawn as an outline)") + at;
    }
    case RoomItemKind::Door: {
        const DoorWord door{uint32_t(record.doors[size_t(ref.index)])};
        return ItemTitle(ref) + ": type " + std::to_string(door.Type()) + ", " + WallName(door.Direction()) +
               ", slot " + std::to_string(door.Slot());
    }
    case RoomItemKind::Sprite: {
        const SpriteEntry& sprite = record.sprites[size_t(ref.index)];
        // "0x1A " with its terminator takes 6 of the 8 bytes.
        char number[8];
        std::snprintf(number, sizeof number, "0x%02X ", unsigned(sprite.number));
        return ItemTitle(ref) + ": " + number + std::string(spriteNames[sprite.number]) + at;
    }
    }
    return {};
}

std::vector<uint32_t> ItemStoredBytes(const Troom& record, const RoomItemRef& ref) {
    if (!HasItem(record, ref)) {
        return {};
    }
    constexpr uint32_t kByteMask = 0xFF;
    constexpr uint32_t kBitsPerByte = 8;
    switch (ref.kind) {
    case RoomItemKind::Object: {
        // The loader keeps each entry's four bytes beside its P and T; a record put together without them
        // has none.
        const std::vector<ObjectEntryBytes>& stored = record.objectBytes[size_t(ref.list - 1)];
        if (size_t(ref.index) >= stored.size()) {
            return {};
        }
        const ObjectEntryBytes& bytes = stored[size_t(ref.index)];
        return {bytes.b0, bytes.b1, bytes.b2, bytes.b3};
    }
    case RoomItemKind::Door: {
        // A door word is stored little-endian: low byte first.
        const uint32_t word = uint32_t(record.doors[size_t(ref.index)]);
        // 0x1234 gives 0x34, 0x12; bits above the low 16 are left out.
        return {word & kByteMask, (word >> kBitsPerByte) & kByteMask};
    }
    case RoomItemKind::Sprite: {
        // The image stores a sprite entry as row byte, column byte, number: the reverse of the record.
        const SpriteEntry& sprite = record.sprites[size_t(ref.index)];
        return {sprite.row, sprite.column, sprite.number};
    }
    }
    return {};
}

int32_t ItemType(const Troom& record, const RoomItemRef& ref) {
    // 0 can also be a real type, so the result alone does not tell that an item is missing.
    if (!HasItem(record, ref)) {
        return 0;
    }
    switch (ref.kind) {
    case RoomItemKind::Object:
        return record.ObjectList(ref.list)[size_t(2 * ref.index + 1)];
    case RoomItemKind::Door:
        return DoorWord{uint32_t(record.doors[size_t(ref.index)])}.Type();
    case RoomItemKind::Sprite:
        return int32_t(record.sprites[size_t(ref.index)].number);
    }
    return 0;
}

void DrawSelectionOutline(QImage& bitmap, const QRect& area) {
    if (area.isEmpty() || bitmap.isNull()) {
        return;
    }
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor::fromRgba(kOutlineOutside));
    // With a one-pixel pen, drawRect paints one pixel beyond the rectangle's right and bottom
    // edges, hence the uneven adjustments. For an area over pixels 10-25, the white ring lies on 9
    // and 26 and the black on 8 and 27, leaving the item uncovered. At the picture's border the
    // outer parts are clipped.
    painter.drawRect(area.adjusted(-2, -2, 1, 1));
    painter.setPen(QColor::fromRgba(kOutlineInside));
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
}

} // namespace korvu
