#pragma once
// The game-data container: everything decoded from the image (8x8 tiles, 16x16 and 32x32 tables,
// pits-hurt flags, blocksets, door graphics, rooms, dungeon palettes) and the work layout, the edit buffer
// of the room on show. It reads and writes the image through the `global` it was made with.
#include "gamedata/RoomData.h"
#include "gamedata/Tile16x16.h"
#include "gamedata/Tile32x32.h"
#include "gamedata/Tile8x8.h"
#include "gamedata/door.h"
#include "rom/RomOffsets.h"
#include "rom/globalVar.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvu {

inline constexpr int32_t kTiles8Count = 44 * 64;  // 64 decoded tiles per sheet, sheets 0-43
inline constexpr int32_t kTilesPerSheet = 64;

// workLayout[layer][cell][quadrant]: 16x16 tile numbers; layer 0 BG1, 1 BG2.
using WorkLayout = std::array<std::array<std::array<int32_t, 4>, kRoomCells>, 2>;

// Outcome of Open: either an error (nothing replaced) or warnings about the image's content.
struct LoadResult {
    bool ok = false;
    std::string error;                  // one line naming the file and the reason, when !ok
    std::vector<std::string> warnings;  // e.g. "room 12: sprite list runs past the end of the image"
};

// A cell that found neither an equal nor a free definition when packing; it keeps its old number.
struct OutOfSpaceCell {
    int32_t layer = 0;  // 1 BG1, 2 BG2
    int32_t cell = 0;
};

class Tvornrom {
public:
    explicit Tvornrom(global& globals) : globals(globals) {}

    // The whole load sequence from globals.romFileName. On failure nothing is replaced.
    LoadResult Load();
    // The same from an image already opened (the fuzzers and tests); takes ownership.
    LoadResult LoadImage(std::unique_ptr<TsnesROM> image);

    // Load steps, in the order Load runs them. Each appends what it finds wrong to `warnings`.
    void LoadSheets();
    void LoadSheet92Tiles();
    void LoadDungeonPalettes();
    void LoadBlocksets();
    void LoadTiles16();
    void LoadTiles32();
    void LoadRoomLayouts();
    void LoadPitsHurt();
    void LoadTelepathicMessages();
    void LoadRoomHeaders();
    void LoadRoomObjects();
    void LoadRoomSprites();
    void LoadDoorGraphics();
    void LoadDoor(int32_t entryOffset, int32_t direction, int32_t doorType);

    // Active palette from dungeon palette `index` (0-20; other values leave palettes 2-7 black).
    void ComposePalette(int32_t index);
    // Active sheet slots from entrance blockset (0-31) and room blockset (0-31; others add nothing).
    void ComposeSheetSlots(int32_t entranceBlockset, int32_t roomBlockset);

    // Expands rooms[room]'s stored block layout into workLayout.
    void FillWorkLayout(int32_t room);
    // Work layout of `room` as FillWorkLayout would make it, without touching workLayout.
    WorkLayout ExpandLayout(int32_t room) const;
    // Packs `layout` into 32x32 definitions for `room` (see PackPlan.h) and writes the definition table
    // and that room's layout into the image. Returns the cells that found no room in the table.
    std::vector<OutOfSpaceCell> PackWorkLayout(int32_t room, const WorkLayout& layout);

    // The 16x16 tile at `index`, or null when the table has no tile there.
    const Ttile16x16* Tile16(int32_t index) const {
        return index >= 0 && index < int32_t(tiles16.size()) ? &tiles16[size_t(index)] : nullptr;
    }
    // The decoded 8x8 tile of sheet `sheet`, or null for a sheet that is not loaded.
    const Ttile8x8* Tile8(int32_t sheet, int32_t tile) const {
        const int64_t at = int64_t(sheet) * kTilesPerSheet + tile;
        return at >= 0 && at < int64_t(tiles8.size()) ? &tiles8[size_t(at)] : nullptr;
    }
    bool IsLoaded() const { return rooms.size() == size_t(offsets::kRoomCount); }

    global& globals;

    WorkLayout workLayout{};
    std::vector<Ttile8x8> tiles8;      // 2816 after a load; place = sheet * 64 + tile
    std::vector<Ttile16x16> tiles16;   // exactly tile16Count tiles; places beyond are empty
    std::vector<Ttile32x32> tiles32;   // 4096 after a load
    std::array<bool, 143> pitsHurt{};
    std::array<std::array<uint8_t, 4>, 32> roomBlocksets{};
    std::array<std::array<uint8_t, 8>, 32> entranceBlocksets{};
    std::array<std::array<Tdoor, 96>, 4> doorGfx{};  // by direction, door type
    std::vector<Troom> rooms;                         // 143 after a load
    std::array<std::array<std::array<TColor32, 16>, 6>, 21> dungeonPalettes{};

    std::vector<std::string> warnings;  // collected by the load steps of the last load
};

}  // namespace korvu
