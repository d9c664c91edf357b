#include "render/RoomOverlay.h"

#include "gamedata/RoomGeometry.h"
#include "gamedata/door.h"
#include "render/ObjectTiles.h"
#include "render/SpriteNameText.h"

namespace korvu {

namespace {

// Door types with special handling.
constexpr int32_t kInvisibleDoorType = 9; // draws nothing, nor its second door
constexpr int32_t kAliasedDoorType = 23;  // is drawn with door graphic 41, not graphic 23
constexpr int32_t kAliasedDoorGraphic = 41;
// A door in the far half of the top or left wall (slots 6 and up) also shows on the opposite wall of the
// near half: the bottom respectively right wall, at the slot's place among the first six.
constexpr int32_t kTopWall = 0;
constexpr int32_t kLeftWall = 2;
constexpr int32_t kSlotsPerHalf = 6;

constexpr int kSpriteNameOffset = kSpriteStepPixels; // the name starts at the frame's right side

// Door graphic g of `direction` at the door position of `slot`; graphics exist for types 0-95 only.
void DrawDoorGraphic(TilePainter& painter, int32_t graphic, int32_t direction, int32_t slot) {
    if (graphic < 0 || graphic >= offsets::kDoorTypeCount) {
        return;
    }
    const auto [x, y] = DoorPosition(direction, slot);
    painter.DoorAt(painter.data.doorGfx[size_t(direction)][size_t(graphic)], direction, x, y);
}

} // namespace

void DrawDoorList(TilePainter& painter, const std::vector<int32_t>& doors) {
    for (const int32_t value : doors) {
        const DoorWord door{uint32_t(value)};
        const int32_t type = door.Type();
        if (type == kInvisibleDoorType) {
            continue;
        }
        const int32_t graphic = type == kAliasedDoorType ? kAliasedDoorGraphic : type;
        const int32_t direction = door.Direction();
        const int32_t slot = door.Slot();
        DrawDoorGraphic(painter, graphic, direction, slot);
        if ((direction == kTopWall || direction == kLeftWall) && slot >= kSlotsPerHalf) {
            DrawDoorGraphic(painter, graphic, direction + 1, slot % kSlotsPerHalf);
        }
    }
}

QPoint SpritePlace(int32_t columnByte, int32_t rowByte) {
    const SpritePixel pixel = SpritePixelOf(SpriteEntry{0, uint8_t(columnByte), uint8_t(rowByte)});
    return {pixel.x, pixel.y};
}

void DrawSpriteMarker(const Canvas& canvas, int32_t spriteNumber, int32_t columnByte, int32_t rowByte) {
    const QPoint place = SpritePlace(columnByte, rowByte);
    canvas.MarkerFrame(place.x(), place.y(), kSpriteFrameColour);
    DrawSpriteName(canvas, spriteNumber, place.x() + kSpriteNameOffset, place.y());
}

void DrawRoomOverlay(const Canvas& canvas, const GameData& data, const RoomGraphics& graphics,
                     const Troom* record, uint32_t showFlags) {
    if (record == nullptr) {
        return;
    }
    TilePainter painter(canvas, data, graphics);
    const bool objects = (showFlags & kShowObjects) != 0;
    if (objects) {
        if ((showFlags & kShowBG1) != 0) {
            DrawObjectList(painter, record->objects1);
        }
        DrawObjectList(painter, record->objects3);
    }
    if ((showFlags & kShowDoors) != 0) {
        DrawDoorList(painter, record->doors);
    }
    if ((showFlags & kShowSprites) != 0) {
        const Canvas& pixels = painter.Pixels();
        for (const SpriteEntry& sprite : record->sprites) {
            DrawSpriteMarker(pixels, sprite.number, sprite.column, sprite.row);
        }
    }
}

} // namespace korvu
