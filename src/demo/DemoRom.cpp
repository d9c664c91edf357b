#include "demo/DemoRom.h"

#include "demo/DemoRomDoors.h"
#include "demo/DemoRomLayout.h"
#include "demo/DemoRomPalettes.h"
#include "demo/DemoRomRooms.h"
#include "demo/DemoRomSheets.h"
#include "demo/DemoRomTiles.h"
#include "rom/RomOffsets.h"

namespace korvu {

namespace {

using namespace demo;

template <size_t N> uint8_t Pick(const std::array<uint8_t, N>& sheets, int i) {
    return sheets[size_t(i) % N];
}

// Entrance blockset 15 holds the first sheet of every part; the others shift through the variants.
void BuildBlocksets(RomContent& content) {
    for (int e = 0; e < offsets::kBlocksetCount; ++e) {
        const int i = (e - kDefaultEntrance + offsets::kBlocksetCount) % offsets::kBlocksetCount;
        content.entranceBlocksets[size_t(e)] = {
            Pick(kStructureSheets, i), Pick(kStatueSheets, i), Pick(kWaterSheets, i), Pick(kFloorSheets, i),
            Pick(kObjectSheets, i),    Pick(kWallSheets, i),   Pick(kDecorSheets, i), kLightsSheet};
    }
    // Room blockset 0 keeps the entrance's sheets; the others bring their own floor, walls and decor
    // (slots 3, 5, 6) and now and then other pots (slot 4).
    for (int r = 1; r < offsets::kBlocksetCount; ++r) {
        content.roomBlocksets[size_t(r)] = {Pick(kFloorSheets, r),
                                            uint8_t(r % 5 == 0 ? Pick(kObjectSheets, r / 5) : 0),
                                            Pick(kWallSheets, r * 3 + 1), Pick(kDecorSheets, r)};
    }
}

// A few tiles for painting that no room shows whole: objects and structure pieces as 16x16 tiles.
void AddPaintingTiles(TileTables& tables) {
    auto mirrored = [&](int slot, int top, int bottom, int palette) {
        tables.Tile16({MakeWord(slot, top, palette), MakeWord(slot, top, palette, true),
                       MakeWord(slot, bottom, palette), MakeWord(slot, bottom, palette, true)});
    };
    mirrored(kSlotObjects, tile::kPotTop, tile::kPotBottom, kPaletteFloor);
    mirrored(kSlotLights, tile::kChestTop, tile::kChestBottom, kPaletteFire);
    mirrored(kSlotLights, tile::kTorchTop, tile::kTorchBottom, kPaletteFire);
    for (int q = 0; q < 4; ++q) {
        const int first = tile::kStairs + (q & 1) * 2 + (q >> 1) * 8;
        tables.Tile16({MakeWord(kSlotStructure, first, kPaletteWall),
                       MakeWord(kSlotStructure, first + 1, kPaletteWall),
                       MakeWord(kSlotStructure, first + 4, kPaletteWall),
                       MakeWord(kSlotStructure, first + 5, kPaletteWall)});
    }
    for (int first : {tile::kGrate, tile::kPillar})
        tables.Tile16({MakeWord(kSlotStructure, first, kPaletteWall),
                       MakeWord(kSlotStructure, first + 1, kPaletteWall),
                       MakeWord(kSlotStructure, first + 2, kPaletteWall),
                       MakeWord(kSlotStructure, first + 3, kPaletteWall)});
    for (int first : {tile::kFloorA, tile::kFloorB, tile::kFloorC})
        tables.Tile16(
            {MakeWord(kSlotFloor, first, kPaletteFloor), MakeWord(kSlotFloor, first + 1, kPaletteFloor),
             MakeWord(kSlotFloor, first + 2, kPaletteFloor), MakeWord(kSlotFloor, first + 3, kPaletteFloor)});
}

} // namespace

RomContent MakeDemoContent() {
    RomContent content = RomContent::Empty();
    BuildDemoSheets(content);
    BuildDemoPalettes(content);
    BuildBlocksets(content);
    BuildDemoDoors(content);
    TileTables tables;
    BuildDemoRooms(content, tables);
    AddPaintingTiles(tables);
    content.tiles16 = tables.tiles16;
    // Definitions no room names stay zero and free for the editor's saving to take over.
    content.tiles32 = tables.tiles32;
    content.tiles32.resize(size_t(offsets::kTiles32Count), {0, 0, 0, 0});
    return content;
}

std::vector<uint8_t> MakeDemoImage(bool copierHeader, std::string* error) {
    return WriteRomImage(MakeDemoContent(), copierHeader, error);
}

} // namespace korvu
