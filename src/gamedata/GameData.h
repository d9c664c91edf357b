#pragma once
// The game-data container: the open image and everything decoded from it (8x8 tiles, 16x16 and 32x32
// tables, pits-hurt flags, blocksets, door graphics, rooms, dungeon palettes). It knows the format only:
// which room is on show and how it is edited is the session's.
#include "gamedata/RoomData.h"
#include "gamedata/RoomGeometry.h"
#include "gamedata/RoomGraphics.h"
#include "gamedata/Tile16x16.h"
#include "gamedata/Tile32x32.h"
#include "gamedata/Tile8x8.h"
#include "gamedata/door.h"
#include "rom/RomOffsets.h"
#include "rom/SNESROM.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvu {

inline constexpr int32_t kTiles8Count = 44 * 64; // 64 decoded tiles per sheet, sheets 0-43
inline constexpr int32_t kTilesPerSheet = 64;

// Outcome of Open: either an error (nothing replaced) or warnings about the image's content.
struct LoadResult {
    bool ok = false;
    std::string error;                 // one line naming the file and the reason, when !ok
    std::vector<std::string> warnings; // e.g. "room 12: sprite list runs past the end of the image"
};

// A cell that found neither an equal nor a free definition when packing; it keeps its old number.
struct OutOfSpaceCell {
    int32_t layer = 0; // 1 BG1, 2 BG2
    int32_t cell = 0;
};

class GameData {
public:
    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The whole load sequence from the file at `path`. On failure nothing is replaced.
    LoadResult Load(const std::string& path);
    // The same from an image already opened (the fuzzers and tests); takes ownership. `previousBytes`, when
    // given, receives the bytes of the image replaced, whose memory the next read can reuse.
    LoadResult LoadImage(std::unique_ptr<TsnesROM> loaded, std::vector<uint8_t>* previousBytes = nullptr);

    // Every room's header, palette set, telepathic message, object, door and sprite tables read again from
    // the image, after a write of one room's tables: a room whose table overlaps the bytes written without
    // sharing its pointer then holds what is there now, so that writing it later does not put its old
    // bytes back. The warnings stay those of the load.
    void RereadRoomTables();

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
    // Marks in use every 32x32 definition whose 8 bytes hold bytes of another table (object data moved
    // into definitions no layout names, say), so that packing never takes one over. The last load step.
    void ReserveDefinitionsOtherTablesHold();

    // The open image; null before the first load.
    const TsnesROM* Rom() const { return image.get(); }
    TsnesROM* Rom() { return image.get(); }
    // 16x16 tiles in the table, 0-1311.
    int32_t Tile16Count() const { return int32_t(tiles16.size()); }

    // Active palettes of `into` from dungeon palette `index` (0-20; other values leave palettes 2-7 black).
    void ComposePalette(int32_t index, RoomGraphics& into) const;
    // Active sheet slots of `into` from entrance blockset (0-31; others keep the slots) and room blockset
    // (0-31; others add nothing).
    void ComposeSheetSlots(int32_t entranceBlockset, int32_t roomBlockset, RoomGraphics& into) const;
    // Palettes and sheet slots of `room` (0-142) under `entranceBlockset` (0-31): its blockset's sheets,
    // and the dungeon palette its first palette-set byte names.
    RoomGraphics ComposeRoomGraphics(int32_t room, int32_t entranceBlockset) const;
    // The same for a room record as it stands (an edited palette or blockset not yet saved).
    RoomGraphics ComposeRoomGraphics(const Troom& record, int32_t entranceBlockset) const;

    // The stored block layout of `room` expanded into 16x16 tile numbers.
    WorkLayout ExpandLayout(int32_t room) const;
    // The one tile of that expansion at `where` (0 for a room or place that does not exist).
    int32_t StoredTile(int32_t room, const QuadrantRef& where) const;
    // Packs `layout` into 32x32 definitions for `room` (see PackPlan.h) and writes the definition table
    // and that room's layout into the image. Returns the cells that found no room in the table.
    std::vector<OutOfSpaceCell> PackWorkLayout(int32_t room, const WorkLayout& layout);
    // Packs the layouts of `rooms`, one room after another in that order, each as PackWorkLayout packs it
    // (`layoutOf` is asked for a room's layout just before it is packed), and writes the definition table
    // once, after the last. Returns the cells that found no room, room by room.
    std::vector<std::vector<OutOfSpaceCell>>
    PackWorkLayouts(const std::vector<int32_t>& rooms, const std::function<WorkLayout(int32_t)>& layoutOf);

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

    std::vector<Ttile8x8> tiles8;    // 2816 after a load; place = sheet * 64 + tile
    std::vector<Ttile16x16> tiles16; // exactly Tile16Count() tiles; places beyond are empty
    std::vector<Ttile32x32> tiles32; // 4096 after a load
    std::array<bool, 143> pitsHurt{};
    std::array<std::array<uint8_t, 4>, 32> roomBlocksets{};
    std::array<std::array<uint8_t, 8>, 32> entranceBlocksets{};
    std::array<std::array<Tdoor, 96>, 4> doorGfx{}; // by direction, door type
    std::vector<Troom> rooms;                       // 143 after a load
    std::array<std::array<std::array<TColor32, 16>, 6>, 21> dungeonPalettes{};
    // Bytes of each graphics sheet's compressed block as the load read them, its end byte included:
    // sheets 0-43, then sheet 92 (the map of the image's space takes the blocks' extents from here).
    std::vector<int32_t> sheetBlockBytes;

    std::vector<std::string> warnings; // collected by the load steps of the last load

private:
    std::unique_ptr<TsnesROM> image;
};

} // namespace korvu
