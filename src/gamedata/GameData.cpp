#include "gamedata/GameData.h"

#include "gamedata/ImageSpace.h"
#include "gamedata/LoadWarnings.h"

#include <algorithm>

namespace korvu {

LoadResult GameData::Load(const std::string& path) {
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::Open(path, error);
    if (!image) {
        return LoadResult{false, error, {}};
    }
    return LoadImage(std::move(image));
}

// Replaces the image and rebuilds every field from it, so nothing of a previously opened file remains.
LoadResult GameData::LoadImage(std::unique_ptr<TsnesROM> loaded, std::vector<uint8_t>* previousBytes) {
    if (!loaded) {
        return LoadResult{false, "no image to load", {}};
    }
    if (previousBytes && image) {
        *previousBytes = std::move(image->data);
    }
    image = std::move(loaded);
    tiles8.clear();
    tiles16.clear();
    tiles32.clear();
    pitsHurt.fill(false);
    roomBlocksets = {};
    entranceBlocksets = {};
    doorGfx = {};
    // The room records are not destroyed here: LoadRoomLayouts resets every one of them, and a record kept
    // keeps the room its lists had, so opening again does not allocate 700 lists anew.
    dungeonPalettes = {};
    sheetBlockBytes.clear();
    warnings.clear();

    LoadSheets();
    LoadSheet92Tiles();
    LoadDungeonPalettes();
    LoadBlocksets();
    LoadTiles16();
    LoadTiles32();
    LoadRoomLayouts();
    LoadPitsHurt();
    LoadTelepathicMessages();
    LoadRoomHeaders();
    LoadRoomObjects();
    LoadRoomSprites();
    LoadDoorGraphics();
    ReserveDefinitionsOtherTablesHold();

    CapWarnings(warnings);
    return LoadResult{true, {}, warnings};
}

void GameData::RereadRoomTables() {
    const std::vector<std::string> loadWarnings = warnings;
    LoadTelepathicMessages();
    LoadRoomHeaders();
    LoadRoomObjects();
    LoadRoomSprites();
    warnings = loadWarnings;
}

void GameData::ReserveDefinitionsOtherTablesHold() {
    if (tiles32.size() != size_t(offsets::kTiles32Count) || !IsLoaded()) {
        return;
    }
    const std::vector<bool> held = DefinitionsHoldingOtherTables(*this);
    for (size_t j = 0; j < held.size(); ++j) {
        tiles32[j].inUse = tiles32[j].inUse || held[j];
    }
}

// A layout entry that names no definition (4096 or more) expands to tile 0 in all four quadrants.
WorkLayout GameData::ExpandLayout(int32_t room) const {
    WorkLayout layout{};
    if (room < 0 || room >= int32_t(rooms.size())) {
        return layout;
    }
    const Troom& record = rooms[size_t(room)];
    // The stored cells read straight from the record's arrays (Troom::GetLayout's): every new draft of a
    // room, and every check whether one is back to what is stored, expands a layout.
    const std::array<const std::array<int32_t, kRoomCells>*, 2> stored = {&record.bg1Layout,
                                                                          &record.bg2Layout};
    for (size_t index = 0; index < stored.size(); ++index) {
        for (size_t cell = 0; cell < size_t(kRoomCells); ++cell) {
            const int32_t definition = (*stored[index])[cell];
            if (definition >= 0 && definition < int32_t(tiles32.size())) {
                layout[index][cell] = tiles32[size_t(definition)].subTiles;
            }
        }
    }
    return layout;
}

int32_t GameData::StoredTile(int32_t room, const QuadrantRef& where) const {
    if (room < 0 || room >= int32_t(rooms.size()) || where.cell < 0 || where.cell >= kRoomCells ||
        where.quadrant < 0 || where.quadrant >= kQuadrantsPerCell) {
        return 0;
    }
    const int32_t definition = rooms[size_t(room)].GetLayout(where.layer, where.cell);
    return definition >= 0 && definition < int32_t(tiles32.size())
               ? tiles32[size_t(definition)].subTiles[size_t(where.quadrant)]
               : 0;
}

RoomGraphics GameData::ComposeRoomGraphics(int32_t room, int32_t entranceBlockset) const {
    if (room < 0 || room >= int32_t(rooms.size())) {
        return RoomGraphics{};
    }
    return ComposeRoomGraphics(rooms[size_t(room)], entranceBlockset);
}

RoomGraphics GameData::ComposeRoomGraphics(const Troom& record, int32_t entranceBlockset) const {
    RoomGraphics graphics;
    ComposeSheetSlots(entranceBlockset, record.GetBlockset(), graphics);
    // The first palette-set byte, halved, names the dungeon palette.
    ComposePalette(record.GetPaletteSetByte(0) >> 1, graphics);
    return graphics;
}

} // namespace korvu
