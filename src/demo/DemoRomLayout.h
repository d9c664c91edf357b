#pragma once
// Where the demo image keeps its graphics: which graphics sheets play which part, which sheet slot and
// palette each part is drawn through, and the tile numbers inside the sheets. The object tile table of
// the room view fixes some of these numbers (an object type always draws the same tiles of the same
// slot), so the demo's sheets put their objects exactly there.
#include <array>
#include <cstdint>

namespace korvu::demo {

// Sheet slots (bits 6-8 of a tile word) by what the demo draws through them.
inline constexpr int kSlotStructure = 0; // stairs, grates, pillars
inline constexpr int kSlotStatue = 1;    // statues (object type 6)
inline constexpr int kSlotWater = 2;     // water and pits
inline constexpr int kSlotFloor = 3;     // floor patterns (room blocksets change it)
inline constexpr int kSlotObjects = 4;   // pots and braziers (object types 0 and 8)
inline constexpr int kSlotWall = 5;      // wall rims and brick faces (room blocksets change it)
inline constexpr int kSlotDecor = 6;     // carpets, moss, cracks, bones (room blocksets change it)
inline constexpr int kSlotLights = 7;    // torches, candles, chests, emblems, doors

// Active palettes (bits 10-12 of a tile word). 0 and 1 are the built-in greens and greys; 2-7 are rows
// 0-5 of the room's dungeon palette.
inline constexpr int kPaletteMoss = 0;
inline constexpr int kPaletteWall = 2;
inline constexpr int kPaletteFloor = 3;
inline constexpr int kPaletteWater = 4;
inline constexpr int kPaletteWood = 5;
inline constexpr int kPaletteFire = 6;
inline constexpr int kPaletteAccent = 7;

// Graphics sheets by part. The first of each list is what entrance blockset 15 (the editor's default)
// puts in the slot, and it equals the editor's start-up sheet slots 0 1 16 7 14 35 28 15.
inline constexpr std::array<uint8_t, 3> kStructureSheets = {0, 2, 3};
inline constexpr std::array<uint8_t, 4> kStatueSheets = {1, 4, 5, 6};
inline constexpr std::array<uint8_t, 4> kWaterSheets = {16, 17, 42, 43};
inline constexpr std::array<uint8_t, 11> kFloorSheets = {7, 8, 9, 10, 11, 12, 13, 18, 19, 20, 21};
inline constexpr std::array<uint8_t, 4> kObjectSheets = {14, 32, 33, 34};
inline constexpr std::array<uint8_t, 11> kWallSheets = {35, 36, 37, 38, 39, 40, 41, 22, 23, 24, 25};
inline constexpr std::array<uint8_t, 6> kDecorSheets = {28, 29, 30, 31, 26, 27};
inline constexpr uint8_t kLightsSheet = 15; // its first 16 tiles come from sheet 92
inline constexpr int kDefaultEntrance = 15; // the entrance blockset the editor starts with

// How a region (a wall's rim, a pool, a pit, a carpet) meets what lies around it: two plain tiles and
// four border tiles, drawn for the border below or right or the bottom-right corner; tile-word flips
// turn them to the other sides.
struct EdgeSet {
    int plainA, plainB;
    int edgeBelow;   // the region ends below this tile
    int edgeRight;   // the region ends right of it
    int outerCorner; // it ends below and right
    int innerCorner; // only the tile diagonally below right lies outside
};

namespace tile {
inline constexpr int kBlank = 0; // tile 0 of every sheet is blank, so tile word 0 draws nothing

// Floor sheets: three 16x16 patterns (top-left, top-right, bottom-left, bottom-right), and pattern A's
// tiles darkened where a wall above or left of them casts its shadow.
inline constexpr int kFloorA = 1;
inline constexpr int kFloorB = 5;
inline constexpr int kFloorC = 9;
inline constexpr int kFloorShadowTop = 13;    // 13 top-left, 14 top-right
inline constexpr int kFloorShadowLeft = 15;   // 15 top-left, 16 bottom-left
inline constexpr int kFloorShadowCorner = 17; // top-left, both shadows

// Wall sheets: the rim (the wall's top, seen from above) and the brick face of walls seen from the front,
// two tiles across for each face row.
inline constexpr EdgeSet kRim{1, 2, 3, 4, 5, 6};
inline constexpr int kFaceTop = 7;
inline constexpr int kFaceMiddle = 9;
inline constexpr int kFaceBase = 11;

// Water sheets.
inline constexpr EdgeSet kWater{1, 2, 3, 4, 5, 6};
inline constexpr EdgeSet kPit{7, 8, 9, 10, 11, 12};

// Decor sheets: a carpet and small things lying on the floor.
inline constexpr EdgeSet kCarpet{1, 2, 3, 4, 5, 6};
inline constexpr int kMoss = 7; // 7-8: a moss patch, left and right
inline constexpr int kCracks = 9;
inline constexpr int kBones = 10;
inline constexpr int kRubble = 11;
inline constexpr int kPuddle = 12;

// Structure sheets.
inline constexpr int kStairs = 16; // 16-31: 32x32 stairs, four rows of four tiles
inline constexpr int kGrate = 32;  // 32-35: a 16x16 floor grate
inline constexpr int kPillar = 36; // 36-39: a 16x16 round pillar seen from above

// Object sheets, at the places the object tile table draws from.
inline constexpr int kPotTop = 0x28; // object type 0: the left half, mirrored for the right
inline constexpr int kPotBottom = 0x38;
inline constexpr std::array<int, 6> kBrazier = {0x20, 0x21, 0x30, 0x31, 0x26, 0x27}; // type 8, left half

// Statue sheets: object type 6, the left half of a 32x32 statue, mirrored for the right.
inline constexpr std::array<int, 8> kStatue = {0x0D, 0x0E, 0x1D, 0x1E, 0x2D, 0x2E, 0x3D, 0x3E};

// The lights sheet.
inline constexpr int kCandleTop = 0x04; // object type 9
inline constexpr int kCandleBottom = 0x05;
inline constexpr int kChestTop = 0x0D; // object type 10, left half
inline constexpr int kChestBottom = 0x0E;
inline constexpr int kTorchTop = 0x21; // object type 1, left half
inline constexpr int kTorchBottom = 0x31;
inline constexpr std::array<int, 4> kEmblem = {0x23, 0x24, 0x33, 0x34}; // type 23, the top-left quarter
} // namespace tile

// Door art in the lights sheet: for each of kDoorStyles styles, six tiles of the top-wall door's left
// half (frame column top to bottom, then leaf column) and six of the left-wall door's upper half (frame
// row left to right, then leaf row). The k-th tile that no object uses.
inline constexpr int kDoorStyles = 4;
inline constexpr int kDoorArtTiles = 12; // per style
int DoorArtTile(int style, int k);

// Object types the demo rooms use.
inline constexpr int kObjectPot = 0;
inline constexpr int kObjectTorch = 1;
inline constexpr int kObjectStatue = 6;
inline constexpr int kObjectBrazier = 8;
inline constexpr int kObjectCandle = 9;
inline constexpr int kObjectChest = 10;
inline constexpr int kObjectEmblem = 23;

} // namespace korvu::demo
