#include "gamedata/ImageTables.h"

#include "gamedata/GameData.h"
#include "rom/Decompress.h"
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"

#include <array>

namespace korvu {

namespace {

using namespace offsets;

constexpr int32_t kPaletteAddressWrap = 0x10000; // pointer + base wraps inside the palettes' bank
constexpr int32_t kPaletteBytes = kPaletteRows * kPaletteRowColours * 2; // stored colours of one palette
constexpr int32_t kLongPointerBytes = 3;                                 // low, high, bank
constexpr int32_t kShortPointerBytes = 2;                                // low, high; the bank is fixed
constexpr int32_t kTableEntryBytes = 8;    // a 16x16 tile or a 32x32 definition: four 16-bit values
constexpr int32_t kTiles16MarkerBytes = 4; // the marker that ends the 16x16 table
constexpr int32_t kPaletteSetBytes = 4;    // one palette set, selected by header byte 1
constexpr int32_t kDoorTileBytes = 2 * kDoorTileWords;
constexpr int32_t kDoorDirections = 4;

// LoROM address stored low, high, bank at `at`, as a ROM offset (the bank's bit 6 read as the image's size
// says).
int32_t ReadLongPointer(const TsnesROM& rom, int32_t at) {
    return LoRomToPc(rom.ReadByte(at), rom.ReadByte(at + 1), rom.ReadByte(at + 2), rom.Size());
}

// Object data: the layout byte, three object lists and the door list, each with its end marker.
int32_t RoomObjectDataBytes(const Troom& room) {
    const auto objects = [](const std::vector<int32_t>& list) { return list.size() / 2; };
    return ObjectDataBytes({objects(room.objects1), objects(room.objects2), objects(room.objects3)},
                           room.doors.size());
}

// Sprite data: the kept byte, the entries and the end byte.
int32_t RoomSpriteDataBytes(const Troom& room) {
    return SpriteDataBytes(room.sprites.size());
}

} // namespace

int32_t SheetBlockOffset(const TsnesROM& rom, int32_t sheet) {
    return LoRomToPc(rom.ReadByte(kSheetLowTable + sheet), rom.ReadByte(kSheetHighTable + sheet),
                     rom.ReadByte(kSheetBankTable + sheet), rom.Size());
}

// Palette i starts at 0xD0000 + ((0xCEA6 + pointer i) mod 0x10000): bank 0x9B.
int32_t DungeonPaletteOffset(const TsnesROM& rom, int32_t palette) {
    const int32_t pointer = rom.ReadWord(kPalettePointerTable + 2 * palette);
    const int32_t address = (kPaletteBaseAddress + pointer) % kPaletteAddressWrap;
    return LoRomToPc(address & 0xFF, address >> 8, kPaletteBank);
}

// The entry is not a LoROM address: it is added to 0x1CE5 as it is, and the sum is not cut to 16 bits.
int32_t DoorGraphicOffset(const TsnesROM& rom, int32_t entryOffset) {
    return rom.ReadWord(entryOffset) + kDoorGfxBase;
}

// A table of 16-bit pointers into bank 0x9F, itself found through the LoROM address at 0xB680.
int32_t RoomHeaderOffset(const TsnesROM& rom, int32_t room) {
    const int32_t entry = ReadLongPointer(rom, kHeaderPointerAddr) + kShortPointerBytes * room;
    return LoRomToPc(rom.ReadByte(entry), rom.ReadByte(entry + 1), kHeaderBank);
}

int32_t RoomObjectDataOffset(const TsnesROM& rom, int32_t room) {
    return ReadLongPointer(rom, kObjectPointerTable + kLongPointerBytes * room);
}

int32_t RoomSpriteDataOffset(const TsnesROM& rom, int32_t room) {
    const int32_t entry = kSpritePointerTable + kShortPointerBytes * room;
    return LoRomToPc(rom.ReadByte(entry), rom.ReadByte(entry + 1), kSpriteBank);
}

int32_t PaletteSetTableOffset(const TsnesROM& rom) {
    return ReadLongPointer(rom, kPaletteSetAddr);
}

int32_t TelepathicTableOffset(const TsnesROM& rom) {
    for (int32_t i = 0; i < kTelepathicSearchLimit; ++i) {
        const int32_t at = kTelepathicSearchStart + i;
        if (at >= rom.Size()) {
            return -1;
        }
        if (rom.ReadByte(at) == kTelepathicSearchByte) {
            return ReadLongPointer(rom, at + 1);
        }
    }
    return -1;
}

int32_t PitsHurtListOffset(const TsnesROM& rom) {
    return ReadLongPointer(rom, kPitsHurtPointer);
}

std::string TableSpan::Name() const {
    std::string name(label);
    if (number >= 0) {
        name += ' ' + std::to_string(number);
    }
    if (type >= 0) {
        name += ':' + std::to_string(type);
    }
    return name;
}

std::vector<TableSpan> ImageTables(const GameData& romData) {
    std::vector<TableSpan> spans;
    if (!romData.Rom() || !romData.IsLoaded()) {
        return spans;
    }
    spans.reserve(1024); // the demo's 800-odd spans without growing
    const TsnesROM& rom = *romData.Rom();
    // A table of kind `table`, the `number`th of its kind when there are several.
    const auto add = [&spans](int32_t start, int32_t size, std::string_view table, bool roomTable,
                              int32_t number = -1, int32_t room = -1, int32_t type = -1) {
        if (size > 0) {
            spans.push_back({start, start + size, table, roomTable, table, room, number, type});
        }
    };

    // The room tables: what the room-by-room comparison reports.
    add(kRoomLayouts, kRoomLayoutsEnd - kRoomLayouts, "room layouts", true);
    add(ReadLongPointer(rom, kHeaderPointerAddr), kShortPointerBytes * kRoomCount, "room header pointers",
        true);
    add(kObjectPointerTable, kLongPointerBytes * kRoomCount, "room object pointers", true);
    add(kSpritePointerTable, kShortPointerBytes * kRoomCount, "room sprite pointers", true);
    if (const int32_t table = TelepathicTableOffset(rom); table >= 0) {
        add(table, kShortPointerBytes * kRoomCount, "telepathic messages", true);
    }
    const int32_t pitsLength = rom.ReadWord(kPitsHurtLength);
    add(PitsHurtListOffset(rom), kShortPointerBytes * (pitsLength / 2 + 1), "pits-hurt list", true);
    for (int32_t r = 0; r < kRoomCount; ++r) {
        const Troom& room = romData.rooms[size_t(r)];
        add(RoomHeaderOffset(rom, r), kHeaderStoredBytes, "room header", true, r, r);
        add(RoomObjectDataOffset(rom, r), RoomObjectDataBytes(room), "room object data", true, r, r);
        add(RoomSpriteDataOffset(rom, r), RoomSpriteDataBytes(room), "room sprite data", true, r, r);
    }

    // Graphics, tiles and palettes, shared by the rooms.
    add(kSheetBankTable, kSheetLowTable + kSheetPointerCount - kSheetBankTable, "graphics sheet pointers",
        false);
    // The blocks' extents as the load read them (unpacked again for a container whose load steps ran
    // one by one).
    const bool readAtLoad = romData.sheetBlockBytes.size() == size_t(kLoadedSheetCount + 1);
    std::array<uint8_t, kDecompressCapacity> area{};
    for (int32_t sheet = 0, index = 0; sheet <= kExtraSheet; ++sheet) {
        if (sheet < kLoadedSheetCount || sheet == kExtraSheet) {
            const int32_t at = SheetBlockOffset(rom, sheet);
            const int32_t bytes =
                readAtLoad ? romData.sheetBlockBytes[size_t(index)] : Decompress(rom, at, area).read;
            add(at, bytes, "graphics sheet", false, sheet);
            ++index;
        }
    }
    const int32_t tiles16 = romData.Tile16Count();
    add(kTiles16Table, kTableEntryBytes * tiles16 + (tiles16 < kTiles16MaxCount ? kTiles16MarkerBytes : 0),
        "16x16 tiles", false);
    add(kTiles32Table, kTableEntryBytes * kTiles32Count, "32x32 definitions", false);
    add(kRoomBlocksetTable, int32_t(sizeof romData.roomBlocksets), "room blocksets", false);
    add(kEntranceBlocksetTable, int32_t(sizeof romData.entranceBlocksets), "entrance blocksets", false);
    add(kPalettePointerTable, kShortPointerBytes * kDungeonPaletteCount, "dungeon palette pointers", false);
    for (int32_t p = 0; p < kDungeonPaletteCount; ++p) {
        add(DungeonPaletteOffset(rom, p), kPaletteBytes, "dungeon palette", false, p);
    }
    std::array<bool, 256> setUsed{};
    for (const Troom& room : romData.rooms) {
        setUsed[room.GetPalette()] = true;
    }
    const int32_t sets = PaletteSetTableOffset(rom);
    for (int32_t set = 0; set < int32_t(setUsed.size()); ++set) {
        if (setUsed[size_t(set)]) {
            add(sets + kPaletteSetBytes * set, kPaletteSetBytes, "palette set", false, set);
        }
    }
    for (int32_t direction = 0; direction < kDoorDirections; ++direction) {
        const int32_t table = kDoorTables[direction];
        for (int32_t type = 0; type < kDoorTypeCount; ++type) {
            add(DoorGraphicOffset(rom, table + kShortPointerBytes * type), kDoorTileBytes, "door graphic",
                false, direction, -1, type);
        }
    }
    for (int32_t direction = 0; direction < kDoorDirections; ++direction) {
        add(kDoorTables[direction], kShortPointerBytes * kDoorTypeCount, "door table", false, direction);
    }
    return spans;
}

} // namespace korvu
