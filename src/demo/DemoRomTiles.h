#pragma once
// Building the demo's 16x16 tiles and 32x32 definitions from pictures of rooms: a room is first drawn as
// two layers of 64 x 64 tile words (one per 8x8 tile), each 16x16 quadrant then becomes a 16x16 tile and
// each 32x32 cell a definition, shared by every room that shows the same thing.
#include "demo/DemoRomLayout.h"
#include "gamedata/RoomData.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace korvu::demo {

inline constexpr int kGrid = 64; // 8x8 tiles across and down a room

// A tile word for `tile` of the sheet in `slot`, coloured with `palette`.
uint16_t MakeWord(int slot, int tile, int palette, bool hFlip = false, bool vFlip = false);

// The shared 16x16 tile table and 32x32 definition table, each entry stored once.
class TileTables {
public:
    TileTables(); // 16x16 tile 0 is the blank tile: painting with it clears a quadrant
    uint16_t Tile16(const std::array<uint16_t, 4>& words);
    uint16_t Tile32(const std::array<uint16_t, 4>& tiles16);

    std::vector<std::array<uint16_t, 4>> tiles16;
    std::vector<std::array<uint16_t, 4>> tiles32;

private:
    std::map<std::array<uint16_t, 4>, uint16_t> index16, index32;
};

// What an 8x8 place of a layer is made of. Regions of one material get borders where they end.
enum class Material : uint8_t { Empty, Floor, Water, Pit, Carpet, Rim, Face };

// One layer of a room picture: materials, then tile words.
class LayerGrid {
public:
    LayerGrid() { material.fill(Material::Empty); }
    Material At(int x, int y) const { return material[size_t(y * kGrid + x)]; }
    void Fill(int x0, int y0, int width, int height, Material m);
    bool IsAll(int x0, int y0, int width, int height, Material m) const;

    // Turns the materials into tile words. `seed` picks floor pattern A, B or C for each 16x16 floor unit
    // and the texture variants; the walls of `shadowCaster` (the other layer, or null) shade this floor.
    void TileMaterials(uint32_t seed, const LayerGrid* shadowCaster);
    // Places a tile word over whatever the materials gave (stairs, litter, pillars).
    void Put(int x, int y, uint16_t word) { words[size_t(y * kGrid + x)] = word; }
    uint16_t WordAt(int x, int y) const { return words[size_t(y * kGrid + x)]; }

    // The 256 cells as definition numbers.
    std::array<uint16_t, kRoomCells> Commit(TileTables& tables) const;

private:
    bool Same(int x, int y, int dx, int dy) const;
    uint16_t EdgeWord(int x, int y, const EdgeSet& set, int slot, int palette, uint32_t seed) const;

    std::array<Material, kGrid * kGrid> material{};
    std::array<uint16_t, kGrid * kGrid> words{};
};

} // namespace korvu::demo
