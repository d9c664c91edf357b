#include "render/RoomView.h"

#include "render/RoomViewCache.h"
#include "render/RoomViewParts.h"

#include "gamedata/door.h"
#include "render/Canvas.h"
#include "render/ObjectTiles.h"
#include "render/SpriteNameText.h"
#include "render/TileBlit.h"
#include "render/TileDraw.h"

#include <algorithm>
#include <bitset>

namespace korvu {

namespace {

// Layers as the work layout indexes them.
constexpr size_t kWorkLayerBG1 = 0;
constexpr size_t kWorkLayerBG2 = 1;

// Object positions: the position counts 4-pixel columns in a 128-column row and 8-pixel rows, that is
// position / 2 is an 8x8 cell of a 64-cell-wide grid.
constexpr int32_t kObjectPositionColumns = 128;
constexpr int32_t kObjectColumnPixels = 4;
constexpr int32_t kObjectRowPixels = 8;

// Door types with special handling.
constexpr int32_t kInvisibleDoorType = 9; // draws nothing, nor its second door
constexpr int32_t kAliasedDoorType = 23;  // is drawn with door graphic 41, not graphic 23
constexpr int32_t kAliasedDoorGraphic = 41;
// A door in the far half of the top or left wall (slots 6 and up) also shows on the opposite wall of the
// near half: the bottom respectively right wall, at the slot's place among the first six.
constexpr int32_t kTopWall = 0;
constexpr int32_t kLeftWall = 2;
constexpr int32_t kSlotsPerHalf = 6;

// Sprites: the low five bits of the column and row bytes count 16-pixel steps.
constexpr int32_t kSpriteCoordinateMask = 0x1F;
constexpr int32_t kSpriteStepPixels = 16;
constexpr int kSpriteNameOffset = 16; // the name starts at the frame's right side

constexpr int kRoomGrid32Step = 32;
constexpr int kRoomGrid16Step = 16;

// One bit per quadrant of the room (row * 32 + column).
using QuadrantSet = std::bitset<size_t(kQuadrantColumns* kQuadrantColumns)>;

// Adds the quadrants a rectangle of room pixels touches.
void AddQuadrants(QuadrantSet& set, int64_t x, int64_t y, int64_t width, int64_t height) {
    const int64_t left = std::max<int64_t>(x, 0) / kQuadrantPixels;
    const int64_t top = std::max<int64_t>(y, 0) / kQuadrantPixels;
    const int64_t right = std::min<int64_t>(x + width - 1, kRoomPixels - 1);
    const int64_t bottom = std::min<int64_t>(y + height - 1, kRoomPixels - 1);
    for (int64_t row = top; row * kQuadrantPixels <= bottom; ++row) {
        for (int64_t column = left; column * kQuadrantPixels <= right; ++column) {
            set.set(size_t(row * kQuadrantColumns + column));
        }
    }
}

// The top-left room pixel of an object.
struct ObjectPlace {
    int64_t x;
    int64_t y;
};
ObjectPlace PlaceOf(int32_t position) {
    return {int64_t(position % kObjectPositionColumns) * kObjectColumnPixels,
            int64_t(position / kObjectPositionColumns) * kObjectRowPixels};
}

// The quadrants an object list may draw on: every place of its entries' tile words, and the outline of
// unknown types.
QuadrantSet QuadrantsUnder(const std::vector<int32_t>& objects) {
    QuadrantSet set;
    for (size_t i = 0; i + 1 < objects.size(); i += 2) {
        const ObjectPlace place = PlaceOf(objects[i]);
        const int32_t type = objects[i + 1];
        const ObjectEntry& entry = ObjectEntryFor(type);
        for (int j = 0; j < kObjectEntryWords && entry[size_t(j)] != kObjectEntryEnd; ++j) {
            if (entry[size_t(j)] != kObjectEntrySkip) {
                AddQuadrants(set, place.x + ObjectWordDx(j), place.y + ObjectWordDy(j), kTilePixels,
                             kTilePixels);
            }
        }
        if (!IsKnownObjectType(type)) {
            AddQuadrants(set, place.x, place.y, kUnknownObjectMarkerSide, kUnknownObjectMarkerSide);
        }
    }
    return set;
}

// Which quadrants of a row DrawLayerRow draws.
enum class Quadrants { All, NotInSet, InSet };

bool Wanted(const QuadrantSet& set, Quadrants which, int row, int column) {
    return which == Quadrants::All ||
           set.test(size_t(row * kQuadrantColumns + column)) == (which == Quadrants::InSet);
}

int32_t TileAt(const WorkLayout& layout, size_t layer, int row, int column) {
    const QuadrantRef where = RefOf(QuadrantPos{column, row}, int32_t(layer) + 1);
    return layout[layer][size_t(where.cell)][size_t(where.quadrant)];
}

// The quadrant columns of `area` (room quadrants).
struct ColumnRange {
    int first;
    int end;
};
ColumnRange ColumnsOf(const RoomArea& area) {
    return {area.left / kQuadrantPixels, (area.left + area.width + kQuadrantPixels - 1) / kQuadrantPixels};
}

// The layer's 16x16 tiles in quadrant row `row` (of the room) that lie in `area`; the painter's pixel
// (0, 0) is room pixel (area.left, area.top). With Tile16Fill::Background every pixel of them is stored.
void DrawLayerRow(TilePainter& painter, const WorkLayout& layout, size_t layer, const RoomArea& area, int row,
                  Tile16Fill fill, const QuadrantSet& set, Quadrants which) {
    const ColumnRange columns = ColumnsOf(area);
    for (int column = columns.first; column < columns.end; ++column) {
        if (!Wanted(set, which, row, column)) {
            continue;
        }
        const int32_t tile = TileAt(layout, layer, row, column);
        const int x = kQuadrantPixels * column - area.left;
        const int y = kQuadrantPixels * row - area.top;
        if (painter.Tile16Inside(x, y)) {
            painter.Tile16NumberInside(tile, x, y, fill);
        } else { // only where an area does not follow the 16-pixel grid
            if (fill == Tile16Fill::Background) {
                painter.Pixels().Fill(x, y, kQuadrantPixels, kQuadrantPixels, kBackgroundColour);
            }
            painter.Tile16NumberAt(tile, x, y);
        }
    }
}

// As DrawLayerRow for BG2 with the background and then for BG1 over it, but both in one pass, and BG1
// left out in the quadrants of `set`.
void DrawBothLayersRow(TilePainter& painter, const WorkLayout& layout, const RoomArea& area, int row,
                       const QuadrantSet& set) {
    const ColumnRange columns = ColumnsOf(area);
    for (int column = columns.first; column < columns.end; ++column) {
        const int32_t bg2 = TileAt(layout, kWorkLayerBG2, row, column);
        const int32_t bg1 = TileAt(layout, kWorkLayerBG1, row, column);
        const bool withBG1 = Wanted(set, Quadrants::NotInSet, row, column);
        const int x = kQuadrantPixels * column - area.left;
        const int y = kQuadrantPixels * row - area.top;
        if (!painter.Tile16Inside(x, y)) { // only where an area does not follow the 16-pixel grid
            painter.Pixels().Fill(x, y, kQuadrantPixels, kQuadrantPixels, kBackgroundColour);
            painter.Tile16NumberAt(bg2, x, y);
            if (withBG1) {
                painter.Tile16NumberAt(bg1, x, y);
            }
        } else if (withBG1) {
            painter.Tile16PairInside(bg2, bg1, x, y);
        } else {
            painter.Tile16NumberInside(bg2, x, y, Tile16Fill::Background);
        }
    }
}

// `left` and `top`: the room pixel at the painter's pixel (0, 0).
void DrawObjects(TilePainter& painter, const std::vector<int32_t>& objects, int left = 0, int top = 0) {
    for (size_t i = 0; i + 1 < objects.size(); i += 2) {
        const int32_t position = objects[i];
        const int32_t type = objects[i + 1];
        const ObjectPlace place = PlaceOf(position);
        const int x0 = int(place.x - left);
        const int y0 = int(place.y - top);
        const ObjectEntry& entry = ObjectEntryFor(type);
        for (int j = 0; j < kObjectEntryWords; ++j) {
            const int32_t word = entry[size_t(j)];
            if (word == kObjectEntryEnd) {
                break;
            }
            if (word != kObjectEntrySkip) {
                painter.TileWordAt(uint32_t(word), x0 + ObjectWordDx(j), y0 + ObjectWordDy(j));
            }
        }
        if (!IsKnownObjectType(type)) {
            const int side = kUnknownObjectMarkerSide;
            const Canvas& pixels = painter.Pixels();
            pixels.HorizontalLine(x0, y0, side, kUnknownObjectColour);
            pixels.HorizontalLine(x0, y0 + side - 1, side, kUnknownObjectColour);
            pixels.VerticalLine(x0, y0, side, kUnknownObjectColour);
            pixels.VerticalLine(x0 + side - 1, y0, side, kUnknownObjectColour);
        }
    }
}

// Door graphic g of `direction` at the door position of `slot`; graphics exist for types 0-95 only.
void DrawDoorGraphic(TilePainter& painter, int32_t graphic, int32_t direction, int32_t slot) {
    if (graphic < 0 || graphic >= offsets::kDoorTypeCount) {
        return;
    }
    const auto [x, y] = DoorPosition(direction, slot);
    painter.DoorAt(painter.data.doorGfx[size_t(direction)][size_t(graphic)], direction, x, y);
}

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

void DrawSprite(const Canvas& canvas, int32_t spriteNumber, int32_t columnByte, int32_t rowByte) {
    const int x = (columnByte & kSpriteCoordinateMask) * kSpriteStepPixels;
    const int y = (rowByte & kSpriteCoordinateMask) * kSpriteStepPixels;
    canvas.MarkerFrame(x, y, kSpriteFrameColour);
    DrawSpriteName(canvas, spriteNumber, x + kSpriteNameOffset, y);
}

} // namespace

void DrawRoomBase(const Canvas& canvas, const RoomArea& area, const GameData& data, const RoomOnShow& room,
                  const Troom* record, uint32_t showFlags, Tile16Fill fill) {
    TilePainter painter(canvas, data, room.graphics);
    const WorkLayout& layout = room.layout;
    const bool bg2 = (showFlags & kShowBG2) != 0;
    const bool bg1 = (showFlags & kShowBG1) != 0;
    const bool objects2 = bg2 && (showFlags & kShowObjects) != 0 && record != nullptr;
    if (!bg2 && fill == Tile16Fill::Background) {
        painter.Pixels().Fill(0, 0, area.width, area.height, kBackgroundColour);
    }
    // Row by row, BG1 straight after BG2 while the row's pixels are still in the processor's cache. The
    // objects of the second list lie between the layers: where they draw, BG1 waits for them.
    const QuadrantSet underObjects = objects2 ? QuadrantsUnder(record->objects2) : QuadrantSet();
    const int firstRow = area.top / kQuadrantPixels;
    const int endRow = (area.top + area.height + kQuadrantPixels - 1) / kQuadrantPixels;
    for (int row = firstRow; row < endRow; ++row) {
        if (bg2 && bg1 && fill == Tile16Fill::Background) {
            DrawBothLayersRow(painter, layout, area, row, underObjects);
            continue;
        }
        if (bg2) {
            // BG2 stores every pixel of the area when it has to, so the background is not stored twice.
            DrawLayerRow(painter, layout, kWorkLayerBG2, area, row, fill, underObjects, Quadrants::All);
        }
        if (bg1) {
            DrawLayerRow(painter, layout, kWorkLayerBG1, area, row, Tile16Fill::KeepPixels, underObjects,
                         Quadrants::NotInSet);
        }
    }
    if (objects2) {
        DrawObjects(painter, record->objects2, area.left, area.top);
        for (int row = firstRow; row < endRow && bg1; ++row) {
            DrawLayerRow(painter, layout, kWorkLayerBG1, area, row, Tile16Fill::KeepPixels, underObjects,
                         Quadrants::InSet);
        }
    }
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
            DrawObjects(painter, record->objects1);
        }
        DrawObjects(painter, record->objects3);
    }
    if ((showFlags & kShowDoors) != 0) {
        DrawDoorList(painter, record->doors);
    }
    if ((showFlags & kShowSprites) != 0) {
        const Canvas& pixels = painter.Pixels();
        for (const SpriteEntry& sprite : record->sprites) {
            DrawSprite(pixels, sprite.number, sprite.column, sprite.row);
        }
    }
}

void DrawRoom(QImage& bitmap, const GameData& data, const RoomOnShow& room, uint32_t showFlags) {
    // Layers come from the work layout and are there even without a room record; the rest is the record's.
    const Canvas canvas = Canvas::Of(bitmap);
    const Troom* record = &room.record;
    DrawRoomBase(canvas, kWholeRoom, data, room, record, showFlags, Tile16Fill::KeepPixels);
    DrawRoomOverlay(canvas, data, room.graphics, record, showFlags);
}

void DrawObjectList(QImage& bitmap, const GameData& data, const RoomGraphics& graphics,
                    const std::vector<int32_t>& objects) {
    TilePainter painter(bitmap, data, graphics);
    DrawObjects(painter, objects);
}

void DrawDoors(QImage& bitmap, const GameData& data, const RoomOnShow& room) {
    TilePainter painter(bitmap, data, room.graphics);
    DrawDoorList(painter, room.record.doors);
}

void DrawSpriteMarker(QImage& bitmap, int32_t spriteNumber, int32_t columnByte, int32_t rowByte) {
    DrawSprite(Canvas::Of(bitmap), spriteNumber, columnByte, rowByte);
}

void DrawRoomGrid(QImage& bitmap, GridMode grid) {
    if (const int step = GridStep(grid); step > 0) {
        Canvas::Of(bitmap).Grid(step);
    }
}

int GridStep(GridMode grid) {
    return grid == GridMode::Quadrants16 ? kRoomGrid16Step : grid == GridMode::Cells32 ? kRoomGrid32Step : 0;
}

QImage RenderRoomView(const GameData& data, const RoomOnShow& room, const ViewOptions& view) {
    QImage bitmap = RenderRoomViewWithoutGrid(data, room, view);
    DrawRoomGrid(bitmap, view.grid);
    return bitmap;
}

QImage RenderRoomViewWithoutGrid(const GameData& data, const RoomOnShow& room, const ViewOptions& view) {
    const Troom* record = &room.record;
    const uint32_t showFlags = view.showFlags;
    // The part below the first object list changes little from one redraw to the next while painting: it
    // comes from this thread's cache, which redraws only what changed since the last redraw.
    QImage bitmap(kRoomPixels, kRoomPixels, QImage::Format_ARGB32); // the base stores every pixel
    if (bitmap.isNull() || !RoomViewCache::OfThisThread().DrawBase(bitmap, data, room, record, showFlags)) {
        bitmap = NewBitmap(kRoomPixels, kRoomPixels); // null as well when memory is short
        DrawRoomBase(Canvas::Of(bitmap), kWholeRoom, data, room, record, showFlags, Tile16Fill::KeepPixels);
    }
    DrawRoomOverlay(Canvas::Of(bitmap), data, room.graphics, record, showFlags);
    return bitmap;
}

} // namespace korvu
