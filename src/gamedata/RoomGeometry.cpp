/*
 * Converts between room pixels, quadrant columns and rows, and the layer, cell and quadrant
 * addresses of the work layout, and does the same for the tile picker's pixels and tile numbers.
 * QuadrantAt chains the other steps: bounds check, pixel to position, position to address. The
 * functions hold no state, and bounds are tested only where pixels yield an optional result.
 */
#include "gamedata/RoomGeometry.h"

namespace korvu {

QuadrantPos QuadrantPosOfPixel(int32_t x, int32_t y) {
    // Rounded down, so that pixels -16..-1 are column -1 and not column 0.
    const auto floorDiv = [](int32_t v) {
        // Plain division truncates toward zero, so negatives are shifted first: -16 gives -(15 /
        // 16) - 1 = -1, and -17 gives -(16 / 16) - 1 = -2.
        return v >= 0 ? v / kQuadrantPixels : -((-v - 1) / kQuadrantPixels) - 1;
    };
    return QuadrantPos{floorDiv(x), floorDiv(y)};
}

std::optional<QuadrantPos> QuadrantPosAt(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kRoomPixels || y >= kRoomPixels) {
        return std::nullopt;
    }
    return QuadrantPosOfPixel(x, y);
}

// Needs a position inside the room, since / and % truncate negatives. Column 5, row 3 gives cell 2
// + 1 * 16 = 18 and quadrant 1 + 2 * 1 = 3; PosOf turns that back into 5, 3.
QuadrantRef RefOf(QuadrantPos pos, int32_t layer) {
    // Two quadrants across and down make a 32x32 cell; the quadrant numbers run 0 1 / 2 3 inside it.
    const int32_t cell = pos.column / 2 + (pos.row / 2) * kRoomColumns;
    const int32_t quadrant = pos.column % 2 + 2 * (pos.row % 2);
    return QuadrantRef{layer, cell, quadrant};
}

QuadrantPos PosOf(const QuadrantRef& where) {
    return QuadrantPos{(where.cell % kRoomColumns) * 2 + where.quadrant % 2,
                       (where.cell / kRoomColumns) * 2 + where.quadrant / 2};
}

std::optional<QuadrantRef> QuadrantAt(int32_t x, int32_t y, int32_t layer) {
    const std::optional<QuadrantPos> pos = QuadrantPosAt(x, y);
    if (!pos) {
        return std::nullopt;
    }
    return RefOf(*pos, layer);
}

PixelRect PixelsOf(QuadrantPos pos) {
    return PixelRect{pos.column * kQuadrantPixels, pos.row * kQuadrantPixels, kQuadrantPixels,
                     kQuadrantPixels};
}

std::optional<int32_t> PickerTileAt(int32_t x, int32_t y, int32_t page) {
    if (x < 0 || y < 0 || x >= kPickerWidth || y >= kPickerHeight) {
        return std::nullopt;
    }
    // Pixel (20, 40) on page 1 is 1 + 2 * 14 + 532 = tile 561. The page itself is not
    // range-checked.
    return x / kPickerPlacePixels + (y / kPickerPlacePixels) * kPickerColumns + page * kPickerPageTiles;
}

int32_t PickerPageOf(int32_t tile) {
    return tile / kPickerPageTiles;
}

PixelRect PickerPlaceOf(int32_t tile) {
    const int32_t place = tile % kPickerPageTiles;
    return PixelRect{(place % kPickerColumns) * kPickerPlacePixels,
                     (place / kPickerColumns) * kPickerPlacePixels, kPickerPlacePixels, kPickerPlacePixels};
}

} // namespace korvu
