#pragma once
// Where things lie in the room picture and the tile picker: the one place that turns pixels into cells and
// quadrants and back, and object positions, sprite steps and door slots into pixels. Every level above
// (drawing, the window, korvu-cli) uses these.
//
// A room picture is 512x512 pixels: 16 x 16 cells of 32x32 (one 32x32 block definition each), each cell
// four 16x16 quadrants numbered 0 1 / 2 3. A layer is therefore also a 32 x 32 grid of quadrants, which a
// QuadrantPos addresses by column and row; a QuadrantRef addresses the same quadrant as the work layout
// stores it (layer, cell, quadrant). Objects sit on the 8x8 tile grid, sprites on the 16-pixel grid, doors
// at the places of their wall's slots.
#include "gamedata/RoomData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace korvu {

inline constexpr int32_t kRoomPixels = 512;                                // a room picture is square
inline constexpr int32_t kCellPixels = 32;                                 // one 32x32 block definition
inline constexpr int32_t kQuadrantPixels = 16;                             // one 16x16 tile
inline constexpr int32_t kRoomColumns = kRoomPixels / kCellPixels;         // 16 cells across and down
inline constexpr int32_t kQuadrantColumns = kRoomPixels / kQuadrantPixels; // 32 quadrants across and down
inline constexpr int32_t kQuadrantsPerCell = 4;                            // 2 x 2 quadrants make a cell

// Objects: P counts 4-pixel columns in a 128-column row and 8-pixel rows, that is P / 2 is an 8x8 tile of
// a 64-tile-wide grid (RoomTableCodecs.h's ObjectEntryBytes).
inline constexpr int32_t kObjectPositionColumns = 128; // P of one row
inline constexpr int32_t kObjectColumnPixels = 4;      // pixels of one step of P
inline constexpr int32_t kObjectRowPixels = 8;         // pixels of one row of P
inline constexpr int32_t kObjectGridPixels = 8;        // a move places objects on 8x8 tiles
inline constexpr int32_t kObjectLastPlace = kRoomPixels - kObjectGridPixels; // 504, inside the room
// Sprites: the low five bits of the column and row bytes count 16-pixel steps.
inline constexpr int32_t kSpriteStepPixels = 16;
inline constexpr int32_t kSpriteLastPlace = kRoomPixels - kSpriteStepPixels; // 496

// The tile picker: 14 x 38 places of 16x16 pixels a page, three pages reachable with the page buttons.
inline constexpr int32_t kPickerPlacePixels = kQuadrantPixels;
inline constexpr int32_t kPickerColumns = 14;
inline constexpr int32_t kPickerRows = 38;
inline constexpr int32_t kPickerPageTiles = kPickerColumns * kPickerRows;    // 532
inline constexpr int32_t kPickerWidth = kPickerColumns * kPickerPlacePixels; // 224
inline constexpr int32_t kPickerHeight = kPickerRows * kPickerPlacePixels;   // 608
inline constexpr int32_t kPickerPages = 3;

// One quadrant of the work layout. layer is 1 (BG1) or 2 (BG2).
struct QuadrantRef {
    int32_t layer = kLayerBG1;
    int32_t cell = 0;
    int32_t quadrant = 0;
    bool operator==(const QuadrantRef&) const = default;
};

// A tile stored into one quadrant.
struct QuadrantEdit {
    QuadrantRef where;
    int32_t tile = 0;
    bool operator==(const QuadrantEdit&) const = default;
};

// A quadrant by its column and row, 0-31 each inside the room.
struct QuadrantPos {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const QuadrantPos&) const = default;
};

// A rectangle of room (or picker) pixels.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PixelRect&) const = default;
};
inline constexpr PixelRect kWholeRoom{0, 0, kRoomPixels, kRoomPixels};

// The top-left room pixel of an object of position P (wide, as P of a damaged entry may lie far out).
struct ObjectPlace {
    int64_t x;
    int64_t y;
};
constexpr ObjectPlace ObjectPlaceOf(int32_t position) {
    return {int64_t(position % kObjectPositionColumns) * kObjectColumnPixels,
            int64_t(position / kObjectPositionColumns) * kObjectRowPixels};
}
// The other way: P of an object whose top-left pixel is (x, y), on the 8x8 grid inside the room.
constexpr int32_t ObjectPositionAt(int32_t x, int32_t y) {
    return (y / kObjectRowPixels) * kObjectPositionColumns + x / kObjectColumnPixels;
}

// The top-left room pixel of a sprite.
struct SpritePixel {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SpritePixel&) const = default;
};
constexpr SpritePixel SpritePixelOf(const SpriteEntry& sprite) {
    return {sprite.StepColumn() * kSpriteStepPixels, sprite.StepRow() * kSpriteStepPixels};
}

// Top-left pixel of a door of `direction` (0 top, 1 bottom, 2 left, 3 right wall) in `slot` (0-15) in the
// room picture.
std::pair<int32_t, int32_t> DoorPosition(int32_t direction, int32_t slot);

// A work-layout address that names a real quadrant (layer 1 or 2, cell 0-255, quadrant 0-3).
constexpr bool IsValid(const QuadrantRef& where) {
    return (where.layer == kLayerBG1 || where.layer == kLayerBG2) && where.cell >= 0 &&
           where.cell < kRoomCells && where.quadrant >= 0 && where.quadrant < kQuadrantsPerCell;
}

// A room's two layers as 16x16 tile numbers, the form a room is edited in:
// layout[layer][cell][quadrant], layer 0 BG1, 1 BG2.
using WorkLayout = std::array<std::array<std::array<int32_t, kQuadrantsPerCell>, kRoomCells>, 2>;

// The tile a work layout holds at `where`; 0 for an address that names no quadrant.
constexpr int32_t TileOf(const WorkLayout& layout, const QuadrantRef& where) {
    return IsValid(where) ? layout[size_t(where.layer - 1)][size_t(where.cell)][size_t(where.quadrant)] : 0;
}
// The slot of a real quadrant (IsValid).
constexpr int32_t& TileSlot(WorkLayout& layout, const QuadrantRef& where) {
    return layout[size_t(where.layer - 1)][size_t(where.cell)][size_t(where.quadrant)];
}
// Whether a quadrant position lies inside the room.
constexpr bool IsInside(QuadrantPos pos) {
    return pos.column >= 0 && pos.row >= 0 && pos.column < kQuadrantColumns && pos.row < kQuadrantColumns;
}

// The quadrant a room pixel falls in, also outside the room (columns and rows below 0 or past 31), for
// strokes that leave the view and come back.
QuadrantPos QuadrantPosOfPixel(int32_t x, int32_t y);
// The quadrant under a room pixel, or nothing outside 0-511.
std::optional<QuadrantPos> QuadrantPosAt(int32_t x, int32_t y);
// The work-layout address of a quadrant position in `layer` (1 BG1, 2 BG2).
QuadrantRef RefOf(QuadrantPos pos, int32_t layer);
// The other way: where a work-layout address lies in the room.
QuadrantPos PosOf(const QuadrantRef& where);
// The cell and quadrant under a room pixel, or nothing outside 0-511.
std::optional<QuadrantRef> QuadrantAt(int32_t x, int32_t y, int32_t layer);
// The room pixels a quadrant covers.
PixelRect PixelsOf(QuadrantPos pos);

// The tile number a picker pixel shows on `page`, whether or not the table has that tile; nothing outside
// the picker.
std::optional<int32_t> PickerTileAt(int32_t x, int32_t y, int32_t page);
// The page a tile number is shown on, and the pixels of its place there.
int32_t PickerPageOf(int32_t tile);
PixelRect PickerPlaceOf(int32_t tile);

} // namespace korvu
