/*
 * Copies, fills, pastes and moves rectangles of 16x16 places without touching the layout: tiles
 * are read through a const WorkLayout and changes come back as a list of edits for the caller to
 * apply. Copy, fill and move clip their rectangle first, while a paste tests place by place. A
 * move is built from the other three. The text form at the end carries a copied region, and
 * decoding checks its sizes and numbers before returning it.
 */
#include "gamedata/Region.h"

#include <algorithm>
#include <sstream>

namespace korvu {

namespace {

// One bound serves columns and rows alike, as the room is square.
int32_t InsideRoom(int32_t v) {
    return std::clamp(v, 0, kQuadrantColumns - 1);
}

} // namespace

// Clamping each corner means the result holds at least one place, even when both corners lie
// outside. Corners (5, 2) and (3, -4) give top-left (3, 0), 3 columns and 3 rows.
RegionRect RegionBetween(QuadrantPos corner, QuadrantPos otherCorner) {
    const int32_t left = InsideRoom(std::min(corner.column, otherCorner.column));
    const int32_t right = InsideRoom(std::max(corner.column, otherCorner.column));
    const int32_t top = InsideRoom(std::min(corner.row, otherCorner.row));
    const int32_t bottom = InsideRoom(std::max(corner.row, otherCorner.row));
    return RegionRect{{left, top}, right - left + 1, bottom - top + 1};
}

RegionRect ClippedToRoom(const RegionRect& rect) {
    const int32_t left = std::max(rect.topLeft.column, 0);
    const int32_t top = std::max(rect.topLeft.row, 0);
    // Right and bottom are exclusive here, unlike in RegionBetween: column -2 with 5 columns gives
    // left 0 and right 3, so 3 columns remain.
    const int32_t right = std::min(rect.topLeft.column + rect.columns, kQuadrantColumns);
    const int32_t bottom = std::min(rect.topLeft.row + rect.rows, kQuadrantColumns);
    if (right <= left || bottom <= top) {
        // Any rectangle with no place in the room becomes the same default value, never one with a
        // negative size.
        return RegionRect{};
    }
    return RegionRect{{left, top}, right - left, bottom - top};
}

std::vector<int32_t> LayersOf(RegionLayers layers) {
    switch (layers) {
    case RegionLayers::BG1:
        return {kLayerBG1};
    case RegionLayers::BG2:
        return {kLayerBG2};
    case RegionLayers::Both:
        break;
    }
    return {kLayerBG1, kLayerBG2};
}

RegionLayers RegionLayersOf(int32_t editLayer, bool both) {
    if (both) {
        return RegionLayers::Both;
    }
    // Any number other than kLayerBG2 counts as BG1.
    return editLayer == kLayerBG2 ? RegionLayers::BG2 : RegionLayers::BG1;
}

int32_t RegionTiles::LargestTile() const {
    // Starting below zero keeps a region of only tile 0 (answer 0) distinct from one with no
    // tiles.
    int32_t largest = -1;
    for (const std::vector<int32_t>& layer : tiles) {
        for (const int32_t tile : layer) {
            largest = std::max(largest, tile);
        }
    }
    return largest;
}

RegionTiles CopyRegion(const WorkLayout& layout, const RegionRect& rect, RegionLayers layers) {
    const RegionRect inside = ClippedToRoom(rect);
    RegionTiles copied;
    if (inside.Empty()) {
        return copied;
    }
    copied.columns = inside.columns;
    copied.rows = inside.rows;
    copied.layers = LayersOf(layers);
    for (const int32_t layer : copied.layers) {
        std::vector<int32_t> tiles;
        tiles.reserve(size_t(inside.columns) * size_t(inside.rows));
        for (int32_t row = 0; row < inside.rows; ++row) {
            for (int32_t column = 0; column < inside.columns; ++column) {
                // This order must match the index in RegionTiles::At: with 3 columns, column 1 of
                // row 2 is pushed as number 2 * 3 + 1 = 7.
                const QuadrantPos pos{inside.topLeft.column + column, inside.topLeft.row + row};
                tiles.push_back(TileOf(layout, RefOf(pos, layer)));
            }
        }
        copied.tiles.push_back(std::move(tiles));
    }
    return copied;
}

std::vector<QuadrantEdit> PasteEdits(const RegionTiles& tiles, QuadrantPos topLeft) {
    std::vector<QuadrantEdit> edits;
    if (tiles.Empty()) {
        return edits;
    }
    for (size_t index = 0; index < tiles.layers.size(); ++index) {
        for (int32_t row = 0; row < tiles.rows; ++row) {
            for (int32_t column = 0; column < tiles.columns; ++column) {
                const QuadrantPos pos{topLeft.column + column, topLeft.row + row};
                // Skipping single places keeps column and row valid as source indices. Pasted at
                // column -1, source column 0 is dropped and source column 1 lands in room column
                // 0.
                if (IsInside(pos)) {
                    edits.push_back(
                        QuadrantEdit{RefOf(pos, tiles.layers[index]), tiles.At(index, column, row)});
                }
            }
        }
    }
    return edits;
}

// Without a layout to compare with, this also emits edits for places that already hold the tile.
std::vector<QuadrantEdit> FillRegionEdits(const RegionRect& rect, RegionLayers layers, int32_t tile) {
    const RegionRect inside = ClippedToRoom(rect);
    std::vector<QuadrantEdit> edits;
    if (inside.Empty()) {
        return edits;
    }
    for (const int32_t layer : LayersOf(layers)) {
        for (int32_t row = 0; row < inside.rows; ++row) {
            for (int32_t column = 0; column < inside.columns; ++column) {
                const QuadrantPos pos{inside.topLeft.column + column, inside.topLeft.row + row};
                edits.push_back(QuadrantEdit{RefOf(pos, layer), tile});
            }
        }
    }
    return edits;
}

std::vector<QuadrantEdit> MoveRegionEdits(const WorkLayout& layout, const RegionRect& rect,
                                          RegionLayers layers, int32_t columns, int32_t rows,
                                          int32_t leftBehind) {
    // The copy starts at the clipped corner, so the paste must be offset from that corner too. A
    // region at column -2 moved by 1 lands at column 1, not -1.
    const RegionRect inside = ClippedToRoom(rect);
    const RegionTiles moving = CopyRegion(layout, inside, layers);
    std::vector<QuadrantEdit> edits = FillRegionEdits(inside, layers, leftBehind);
    const std::vector<QuadrantEdit> landed =
        PasteEdits(moving, QuadrantPos{inside.topLeft.column + columns, inside.topLeft.row + rows});
    // The landed tiles must follow the fill, since both can name the same place and the later edit
    // has to win. Moving 3 columns right by 1 gives the second and third columns leftBehind first,
    // then their new tiles.
    edits.insert(edits.end(), landed.begin(), landed.end());
    return edits;
}

namespace {

// DecodeRegion compares this whole line, so text with a different number at its end is refused.
constexpr std::string_view kRegionHeading = "KORVU region 1";
constexpr int32_t kLargestTile = 0xFFFF; // a layout stores 16-bit tile numbers

} // namespace

std::string EncodeRegion(const RegionClip& clip) {
    const RegionTiles& tiles = clip.tiles;
    std::string text(kRegionHeading);
    // Appended piece by piece: GCC's -Wrestrict takes a string built as `char + std::string` for an
    // overlapping copy.
    text += '\n';
    text += std::to_string(tiles.columns);
    text += ' ';
    text += std::to_string(tiles.rows);
    text += ' ';
    text += std::to_string(clip.tileCount);
    text += '\n';
    // Relies on layers and tiles running in parallel, one list of numbers per layer.
    for (size_t index = 0; index < tiles.layers.size(); ++index) {
        text += std::to_string(tiles.layers[index]);
        for (const int32_t tile : tiles.tiles[index]) {
            text += ' ';
            text += std::to_string(tile);
        }
        text += '\n';
    }
    return text;
}

std::optional<RegionClip> DecodeRegion(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string heading;
    if (!std::getline(in, heading) || heading != kRegionHeading) {
        return std::nullopt;
    }
    RegionClip clip;
    RegionTiles& tiles = clip.tiles;
    // The bounds come before the multiplication below, so count is positive and at most a full
    // room, whatever size the text claims.
    if (!(in >> tiles.columns >> tiles.rows >> clip.tileCount) || tiles.columns <= 0 || tiles.rows <= 0 ||
        tiles.columns > kQuadrantColumns || tiles.rows > kQuadrantColumns || clip.tileCount < 0) {
        return std::nullopt;
    }
    const size_t count = size_t(tiles.columns) * size_t(tiles.rows);
    int32_t layer = 0;
    // Line breaks are plain whitespace to the stream, so only count separates the layers. For size
    // 3 2, six numbers follow the layer number and a seventh would be read as the next layer.
    while (in >> layer) {
        const bool known = layer == kLayerBG1 || layer == kLayerBG2;
        // Refusing repeats also limits the loop to one pass per known layer.
        if (!known || std::find(tiles.layers.begin(), tiles.layers.end(), layer) != tiles.layers.end()) {
            return std::nullopt;
        }
        std::vector<int32_t> numbers(count);
        for (int32_t& tile : numbers) {
            if (!(in >> tile) || tile < 0 || tile > kLargestTile) {
                return std::nullopt;
            }
        }
        tiles.layers.push_back(layer);
        tiles.tiles.push_back(std::move(numbers));
    }
    // A word such as "tile" ends the loop as well, but leaves eof() unset. Text that stops after
    // the size line has no layers and is refused too.
    if (!in.eof() || tiles.layers.empty()) {
        return std::nullopt;
    }
    return clip;
}

} // namespace korvu
