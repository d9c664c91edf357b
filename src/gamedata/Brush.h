#pragma once
// Brushes of the room editor beyond a single tile: a stamp (a rectangle of 16x16 tile numbers taken from
// one layer) painted with its top-left at a quadrant, and a flood fill of a 4-connected region of equal
// tile numbers. Each computes QuadrantEdits from a work layout only; applying them goes through the
// document (session/ImageDocument.h) like every other edit, so the editor and korvu-cli share them and
// undo covers them. Quadrants are addressed as gamedata/RoomGeometry.h describes.
#include "gamedata/GameData.h"
#include "gamedata/RoomGeometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvu {

// Every quadrant position on the straight line from `from` to `to`, both ends included, each a step of
// one column, one row or both from the one before (Bresenham): the places a stroke paints between two
// mouse events however far apart they are. Positions may lie outside the room; callers skip those.
std::vector<QuadrantPos> QuadrantLine(QuadrantPos from, QuadrantPos to);

// A rectangle of 16x16 tile numbers, row by row from the top-left. A one-tile brush is a 1 x 1 stamp.
struct Stamp {
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<int32_t> tiles; // columns * rows numbers

    static Stamp OneTile(int32_t tile) { return Stamp{1, 1, {tile}}; }
    bool IsOneTile() const { return columns == 1 && rows == 1; }
    // The tile at (column, row) of the stamp repeated in both directions (any integers).
    int32_t TileAt(int32_t column, int32_t row) const;
    bool operator==(const Stamp&) const = default;
};

// The quadrants of `layer` in the rectangle spanned by two corners (given in any order), as a stamp.
// Corners outside the room are brought to its edge.
Stamp CaptureStamp(const WorkLayout& layout, int32_t layer, QuadrantPos corner, QuadrantPos otherCorner);

// Paints `stamp` with its top-left at `topLeft` in `layer`: one edit per stamp tile that falls inside the
// room (the rest is clipped at the room's right and bottom edges).
std::vector<QuadrantEdit> StampEdits(const Stamp& stamp, int32_t layer, QuadrantPos topLeft);

// Flood fill: every quadrant of `layer` 4-connected to `start` through quadrants holding the same tile
// number as `start` gets the brush tile laid out from `start`, so a stamp fills the region as a pattern
// whose top-left sits at `start`. Only quadrants whose number changes are returned.
std::vector<QuadrantEdit> FillEdits(const WorkLayout& layout, int32_t layer, QuadrantPos start,
                                    const Stamp& brush);

} // namespace korvu
