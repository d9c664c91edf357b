#pragma once
// Where things lie in the room picture and the tile picker: the one place that turns pixels into cells and
// quadrants and back. Every level above (drawing, the window, korvu-cli) uses these.
//
// A room picture is 512x512 pixels: 16 x 16 cells of 32x32 (one 32x32 block definition each), each cell
// four 16x16 quadrants numbered 0 1 / 2 3. A layer is therefore also a 32 x 32 grid of quadrants, which a
// QuadrantPos addresses by column and row; a QuadrantRef addresses the same quadrant as the work layout
// stores it (layer, cell, quadrant).
#include "gamedata/RoomData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvu {

inline constexpr int32_t kRoomPixels = 512;                                // a room picture is square
inline constexpr int32_t kCellPixels = 32;                                 // one 32x32 block definition
inline constexpr int32_t kQuadrantPixels = 16;                             // one 16x16 tile
inline constexpr int32_t kRoomColumns = kRoomPixels / kCellPixels;         // 16 cells across and down
inline constexpr int32_t kQuadrantColumns = kRoomPixels / kQuadrantPixels; // 32 quadrants across and down
inline constexpr int32_t kQuadrantsPerCell = 4;                            // 2 x 2 quadrants make a cell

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
