/*
 * Turns a grid of materials into the tile tables of a room. Fill marks the materials,
 * TileMaterials picks an 8x8 tile word for each grid position from its material and neighbours,
 * and Commit packs the words by fours into 16x16 tiles and those into 32x32 tiles. The steps must
 * run in that order, and TileMaterials overwrites all words, so anything drawn over them has to
 * come after it. Grids committed to the same TileTables share entries, since equal tiles get the
 * same index.
 */
#include "demo/DemoRomTiles.h"

#include "demo/DemoRomArt.h"
#include "gamedata/TileWord.h"

namespace korvu::demo {

// Each field is masked before it is shifted, so a value too large loses its high bits instead of
// spilling into the neighbouring field.
uint16_t MakeWord(int slot, int tile, int palette, bool hFlip, bool vFlip) {
    uint32_t word = (uint32_t(tile) & TileWord::kTileMask) |
                    ((uint32_t(slot) & TileWord::kSlotMask) << TileWord::kSlotShift) |
                    ((uint32_t(palette) & TileWord::kPaletteMask) << TileWord::kPaletteShift);
    if (hFlip)
        word |= TileWord::kHFlipBit;
    if (vFlip)
        word |= TileWord::kVFlipBit;
    return uint16_t(word);
}

// Reserves index 0 for the tile of four zero words, which is what an area of Empty material
// commits to.
TileTables::TileTables() {
    Tile16({0, 0, 0, 0});
}

// Returns the index of an existing equal tile or appends a new one. The map and the vector grow
// together, so an index is always the position in tiles16; nothing else may insert into just one
// of them.
uint16_t TileTables::Tile16(const std::array<uint16_t, 4>& words) {
    const auto [it, added] = index16.try_emplace(words, uint16_t(tiles16.size()));
    if (added)
        tiles16.push_back(words);
    return it->second;
}

// Works like Tile16, but its four values are 16x16 tile indices. Nothing is reserved here, so
// index 0 goes to whichever tile is asked for first.
uint16_t TileTables::Tile32(const std::array<uint16_t, 4>& tiles) {
    const auto [it, added] = index32.try_emplace(tiles, uint16_t(tiles32.size()));
    if (added)
        tiles32.push_back(tiles);
    return it->second;
}

// Clips to the grid, so a rectangle may overhang it; one with no area changes nothing.
void LayerGrid::Fill(int x0, int y0, int width, int height, Material m) {
    for (int y = std::max(0, y0); y < std::min(kGrid, y0 + height); ++y)
        for (int x = std::max(0, x0); x < std::min(kGrid, x0 + width); ++x)
            material[size_t(y * kGrid + x)] = m;
}

// Does not clip as Fill does: a rectangle that overhangs the grid fails, even if all its inner
// cells match.
bool LayerGrid::IsAll(int x0, int y0, int width, int height, Material m) const {
    if (x0 < 0 || y0 < 0 || x0 + width > kGrid || y0 + height > kGrid)
        return false;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            if (At(x, y) != m)
                return false;
    return true;
}

bool LayerGrid::Same(int x, int y, int dx, int dy) const {
    const int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= kGrid || ny >= kGrid)
        return true; // the picture's edge is no border
    return At(nx, ny) == At(x, y);
}

// The sheets hold borders only for the south and east, so north and west are flips: if only the
// west neighbour differs, east is false and edgeRight is mirrored. In a strip one cell wide, south
// and east take precedence.
uint16_t LayerGrid::EdgeWord(int x, int y, const EdgeSet& set, int slot, int palette, uint32_t seed) const {
    const bool south = !Same(x, y, 0, 1), north = !Same(x, y, 0, -1);
    const bool east = !Same(x, y, 1, 0), west = !Same(x, y, -1, 0);
    const bool vertical = south || north, horizontal = east || west;
    if (vertical && horizontal)
        return MakeWord(slot, set.outerCorner, palette, !east, !south);
    if (vertical)
        return MakeWord(slot, set.edgeBelow, palette, false, !south);
    if (horizontal)
        return MakeWord(slot, set.edgeRight, palette, !east, false);
    // All four sides match by now, so a differing diagonal is an inner corner. The first one found
    // wins.
    if (!Same(x, y, 1, 1))
        return MakeWord(slot, set.innerCorner, palette, false, false);
    if (!Same(x, y, -1, 1))
        return MakeWord(slot, set.innerCorner, palette, true, false);
    if (!Same(x, y, 1, -1))
        return MakeWord(slot, set.innerCorner, palette, false, true);
    if (!Same(x, y, -1, -1))
        return MakeWord(slot, set.innerCorner, palette, true, true);
    // Plain texture: the two plain tiles in one of two fixed arrangements per 16x16 unit, so a region
    // does not repeat every 8 pixels and yet adds only two 16x16 tiles to the table.
    static constexpr std::array<std::array<int, 4>, 2> kArrangement = {{{0, 1, 1, 0}, {1, 0, 0, 1}}};
    static constexpr std::array<std::array<bool, 2>, 4> kFlips = {
        {{false, false}, {true, false}, {false, true}, {true, true}}};
    // Halved coordinates give the four words of a unit the same hash and so one arrangement.
    const int arrangement = int(Hash(x / 2, y / 2, seed) & 1);
    const int quarter = (x & 1) + 2 * (y & 1);
    const int plain = kArrangement[size_t(arrangement)][size_t(quarter)] ? set.plainB : set.plainA;
    return MakeWord(slot, plain, palette, kFlips[size_t(quarter)][0], kFlips[size_t(quarter)][1]);
}

// Without a shadowCaster no floor is shaded. The caster may be another grid; its materials are
// read, not its words.
void LayerGrid::TileMaterials(uint32_t seed, const LayerGrid* shadowCaster) {
    auto solid = [&](int x, int y) {
        if (shadowCaster == nullptr || x < 0 || y < 0)
            return false;
        const Material m = shadowCaster->At(x, y);
        return m == Material::Rim || m == Material::Face;
    };
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            uint16_t& word = words[size_t(y * kGrid + x)];
            switch (At(x, y)) {
            case Material::Empty:
                word = 0;
                break;
            case Material::Floor: {
                // Floor patterns are 16x16 units; a unit touched by a shadow uses pattern A, whose
                // shaded tiles exist.
                const int ux = x & ~1, uy = y & ~1;
                // Only the unit's first row is shaded: for y = 6 or 7 the wall is looked for in
                // row 5, and only y = 6 gets the shadow.
                const bool shadowTop = solid(x, uy - 1) && (y & 1) == 0;
                const bool shadowLeft = solid(ux - 1, y) && (x & 1) == 0;
                const bool unitShaded =
                    solid(ux, uy - 1) || solid(ux + 1, uy - 1) || solid(ux - 1, uy) || solid(ux - 1, uy + 1);
                const int quarter = (x & 1) + 2 * (y & 1);
                int t = tile::kFloorA + quarter;
                if (!unitShaded) {
                    // Hashed at the unit's corner, so all four quarters choose the same pattern.
                    const uint32_t h = Hash(ux, uy, seed + 7);
                    t = (h < 150 ? tile::kFloorA : h < 215 ? tile::kFloorB : tile::kFloorC) + quarter;
                }
                if (shadowTop && shadowLeft)
                    t = tile::kFloorShadowCorner;
                else if (shadowTop)
                    t = tile::kFloorShadowTop + (x & 1);
                else if (shadowLeft)
                    t = tile::kFloorShadowLeft + (y & 1);
                word = MakeWord(kSlotFloor, t, kPaletteFloor);
                break;
            }
            case Material::Water:
                word = EdgeWord(x, y, tile::kWater, kSlotWater, kPaletteWater, seed);
                break;
            case Material::Pit:
                word = EdgeWord(x, y, tile::kPit, kSlotWater, kPaletteWall, seed);
                break;
            case Material::Carpet:
                word = EdgeWord(x, y, tile::kCarpet, kSlotDecor, kPaletteFire, seed);
                break;
            case Material::Rim:
                word = EdgeWord(x, y, tile::kRim, kSlotWall, kPaletteWall, seed);
                break;
            case Material::Face: {
                int above = 0, below = 0;
                while (y - above - 1 >= 0 && At(x, y - above - 1) == Material::Face)
                    ++above;
                while (y + below + 1 < kGrid && At(x, y + below + 1) == Material::Face)
                    ++below;
                // The base is tested first, so a face one cell high shows only its foot. Three
                // cells give top, middle and base; taller faces repeat the middle.
                const int row = below == 0   ? tile::kFaceBase
                                : above == 0 ? tile::kFaceTop
                                             : tile::kFaceMiddle;
                word = MakeWord(kSlotWall, row + (x & 1), kPaletteWall);
                break;
            }
            }
        }
    }
}

// Each cell covers 4x4 words, sixteen cells to a row. Cell 17 is column 1, row 1, and its last
// quadrant starts at word (6, 6). Quadrants and words both go left to right, then down. The grid
// stays unchanged; only the tables grow.
std::array<uint16_t, kRoomCells> LayerGrid::Commit(TileTables& tables) const {
    std::array<uint16_t, kRoomCells> cells{};
    for (int cell = 0; cell < kRoomCells; ++cell) {
        const int cx = cell % 16, cy = cell / 16;
        std::array<uint16_t, 4> quadrants{};
        for (int q = 0; q < 4; ++q) {
            const int tx = cx * 4 + (q & 1) * 2, ty = cy * 4 + (q >> 1) * 2;
            quadrants[size_t(q)] = tables.Tile16(
                {WordAt(tx, ty), WordAt(tx + 1, ty), WordAt(tx, ty + 1), WordAt(tx + 1, ty + 1)});
        }
        cells[size_t(cell)] = tables.Tile32(quadrants);
    }
    return cells;
}

} // namespace korvu::demo
