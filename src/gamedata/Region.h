#pragma once
// Regions of a room's layouts: a rectangle of 16x16 places in one layer or both, the tiles it holds
// (copied), and the quadrant edits of a paste, a fill (cut, Delete) and a move. Like the brushes
// (gamedata/Brush.h) these compute QuadrantEdits from a work layout only; the editor applies them through
// the document, each gesture one step of the history. Places are quadrant columns and rows as
// gamedata/RoomGeometry.h describes.
#include "gamedata/RoomGeometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvu {

// A rectangle of places. Columns and rows of the top-left may lie outside the room (a region dragged past
// an edge); only the places inside are ever read or written.
struct RegionRect {
    QuadrantPos topLeft;
    int32_t columns = 0;
    int32_t rows = 0;
    bool Empty() const { return columns <= 0 || rows <= 0; }
    bool Contains(QuadrantPos pos) const {
        return pos.column >= topLeft.column && pos.row >= topLeft.row &&
               pos.column < topLeft.column + columns && pos.row < topLeft.row + rows;
    }
    bool operator==(const RegionRect&) const = default;
};

// The rectangle spanned by two corner places (in any order), brought inside the room.
RegionRect RegionBetween(QuadrantPos corner, QuadrantPos otherCorner);
// The whole room.
inline constexpr RegionRect kWholeRoomRegion{{0, 0}, kQuadrantColumns, kQuadrantColumns};
// The part of `rect` inside the room (empty when none).
RegionRect ClippedToRoom(const RegionRect& rect);

// The layers a region takes: one of them, or both.
enum class RegionLayers { BG1, BG2, Both };
// The layer numbers of `layers`, BG1 first.
std::vector<int32_t> LayersOf(RegionLayers layers);
// One layer (kLayerBG1 or kLayerBG2), or both.
RegionLayers RegionLayersOf(int32_t editLayer, bool both);

// The tiles of a region as copied: per layer (in `layers` order), row by row from the top-left.
struct RegionTiles {
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<int32_t> layers;             // kLayerBG1 and/or kLayerBG2
    std::vector<std::vector<int32_t>> tiles; // tiles[i]: layer layers[i], columns * rows numbers
    bool Empty() const { return columns <= 0 || rows <= 0 || layers.empty(); }
    // The tile at (column, row) of layer `index` of `layers`.
    int32_t At(size_t index, int32_t column, int32_t row) const {
        return tiles[index][size_t(row) * size_t(columns) + size_t(column)];
    }
    // The largest tile number the region holds (-1 when empty).
    int32_t LargestTile() const;
    bool operator==(const RegionTiles&) const = default;
};

// The tiles of the part of `rect` inside the room, in `layers`.
RegionTiles CopyRegion(const WorkLayout& layout, const RegionRect& rect, RegionLayers layers);
// `tiles` placed with their top-left at `topLeft`: one edit per tile that falls inside the room (the rest,
// past any edge, is clipped).
std::vector<QuadrantEdit> PasteEdits(const RegionTiles& tiles, QuadrantPos topLeft);
// Every place of `rect` inside the room, in `layers`, given `tile` (cut and Delete).
std::vector<QuadrantEdit> FillRegionEdits(const RegionRect& rect, RegionLayers layers, int32_t tile);
// The region's tiles moved by (columns, rows): the places it leaves take `leftBehind`, then its tiles land
// at the new place (clipped at the room's edges).
std::vector<QuadrantEdit> MoveRegionEdits(const WorkLayout& layout, const RegionRect& rect,
                                          RegionLayers layers, int32_t columns, int32_t rows,
                                          int32_t leftBehind);

// The clipboard's form of a region (its own MIME type), plain text: a first line naming it, then the size,
// the 16x16 table size of the image it was copied from (a paste into an image with a smaller table says
// so), and a line per layer: its number and its tiles row by row.
//   KORVU region 1
//   3 2 1311
//   1 5 5 6 7 7 8
inline constexpr const char* kRegionMimeType = "application/x-korvu-region";
struct RegionClip {
    RegionTiles tiles;
    int32_t tileCount = 0; // of the image copied from
};
std::string EncodeRegion(const RegionClip& clip);
// Nothing for text that is not a region in this form (wrong first line, counts that disagree, a number
// out of range).
std::optional<RegionClip> DecodeRegion(std::string_view text);

} // namespace korvu
