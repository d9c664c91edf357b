#pragma once
// Drawing helpers for the demo image's graphics: 8x8 tiles of 3-bit pixel values (0 transparent, 1-7 a
// colour of the tile's palette), pixel art given as text, and a small deterministic random source so the
// demo comes out byte for byte the same on every run.
#include "gamedata/RomWriter.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace korvu::demo {

using Sheet = RomContent::Sheet;

inline constexpr int kTilePixels = 8; // an 8x8 tile
inline constexpr int kSheetTileCount = 64;

// Pixel art as rows of text: '1'-'7' are pixel values, any other character is transparent. The art is
// cut into 8x8 pieces, row by row from the top-left, and piece k goes to tile tiles[k] of the sheet.
// Pieces whose tile number is negative are dropped.
void Stamp(Sheet& sheet, std::initializer_list<std::string_view> rows, std::initializer_list<int> tiles);

// Fills a rectangle of tiles from a pattern: value(x, y) for x in 0..8*columns-1, y in 0..8*rows-1;
// tile (column c, row r) of the rectangle is tiles[r * columns + c].
template <class Pattern>
void PaintTiles(Sheet& sheet, int columns, int rows, std::initializer_list<int> tiles, Pattern value) {
    const int* tile = tiles.begin();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c, ++tile) {
            if (tile == tiles.end())
                return;
            if (*tile < 0 || *tile >= kSheetTileCount)
                continue;
            auto& pixels = sheet[size_t(*tile)];
            for (int y = 0; y < kTilePixels; ++y)
                for (int x = 0; x < kTilePixels; ++x)
                    pixels[size_t(y * kTilePixels + x)] =
                        uint8_t(value(c * kTilePixels + x, r * kTilePixels + y) & 7);
        }
    }
}

// One tile from a pattern of (x, y) in 0..7.
template <class Pattern> void PaintTile(Sheet& sheet, int tile, Pattern value) {
    PaintTiles(sheet, 1, 1, {tile}, value);
}

// A fixed-seed xorshift generator: the same seed gives the same sequence on every machine.
class DemoRandom {
public:
    explicit DemoRandom(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0)
            state = 1;
    }
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 .. n-1 (n > 0).
    int Below(int n) { return int(Next() % uint32_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint32_t state;
};

// A value 0-255 that depends only on (x, y, seed): texture noise without state.
inline uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFF;
}

} // namespace korvu::demo
