#pragma once
// Where the game keeps each table the editor reads, as ROM offsets (counted after any copier header).
// The loaders and the image writer both take their positions from here, so they cannot drift apart.
#include <cstdint>

namespace korvu::offsets {

// --- Graphics ----------------------------------------------------------------------------------
inline constexpr int32_t kSheetBankTable = 0x70000;  // 223 bank bytes, one per graphics sheet
inline constexpr int32_t kSheetHighTable = 0x700DF;  // 223 high address bytes
inline constexpr int32_t kSheetLowTable = 0x701BE;   // 223 low address bytes
inline constexpr int32_t kSheetPointerCount = 223;   // entries in each of the three tables
inline constexpr int32_t kLoadedSheetCount = 44;     // the editor decodes sheets 0-43
inline constexpr int32_t kExtraSheet = 92;           // sheet 92's first 16 tiles replace sheet 15's
inline constexpr int32_t kExtraSheetTarget = 15;     // the sheet whose first tiles sheet 92 replaces
inline constexpr int32_t kExtraSheetTileCount = 16;  // how many tiles of sheet 92 are used

inline constexpr int32_t kTiles16Table = 0x60000;  // 16x16 tiles, 8 bytes each, ended by the marker below
inline constexpr int32_t kTiles16MaxCount = 1311;  // the editor reads at most this many 16x16 tiles
inline constexpr uint8_t kTiles16EndMarker[4] = {0x64, 0x1D, 0xC2, 0x30};  // opens the first non-entry

inline constexpr int32_t kTiles32Table = 0x150000;  // 4096 32x32 block definitions of 8 bytes
inline constexpr int32_t kTiles32Count = 4096;      // definitions in the table (it ends at 0x158000)

inline constexpr int32_t kRoomBlocksetTable = 0x70E17;      // 32 entries of 4 sheet numbers (slots 3-6)
inline constexpr int32_t kEntranceBlocksetTable = 0x710F3;  // 32 entries of 8 sheet numbers (slots 0-7)
inline constexpr int32_t kBlocksetCount = 32;               // entries in each blockset table

inline constexpr int32_t kPalettePointerTable = 0xDE455;  // 21 16-bit pointers to dungeon palettes
inline constexpr int32_t kPaletteBaseAddress = 0xCEA6;    // added to each pointer, modulo 0x10000
inline constexpr int32_t kPaletteBank = 0x9B;             // bank of every dungeon palette
inline constexpr int32_t kDungeonPaletteCount = 21;       // palettes 0-20
inline constexpr int32_t kPaletteRows = 6;                // rows per dungeon palette
inline constexpr int32_t kPaletteRowColours = 15;         // stored colours per row (colour 0 is not stored)

// --- Rooms -------------------------------------------------------------------------------------
inline constexpr int32_t kRoomCount = 143;             // rooms 0-142
inline constexpr int32_t kRoomLayouts = 0x158000;      // 143 layouts of 1024 bytes: BG2 first, then BG1
inline constexpr int32_t kRoomLayoutSize = 0x400;      // bytes per room layout
inline constexpr int32_t kRoomLayoutsEnd = 0x17BC00;   // first byte after the last room layout
inline constexpr int32_t kHeaderPointerAddr = 0xB680;  // LoROM address (low, high, bank) of header pointers
inline constexpr int32_t kHeaderBank = 0x9F;           // bank of every room header
inline constexpr int32_t kPaletteSetAddr = 0xB6C9;     // LoROM address (low, high, bank) of palette sets
inline constexpr int32_t kObjectPointerTable = 0xF8021;  // 3-byte LoROM pointer per room to object data
inline constexpr int32_t kSpritePointerTable = 0x4DC18;  // 2-byte pointer per room to sprite data
inline constexpr int32_t kSpriteBank = 0x89;             // bank of every sprite list
inline constexpr int32_t kTelepathicSearchStart = 0x3B4FA;  // scan from here for 0xBF; pointer follows
inline constexpr uint8_t kTelepathicSearchByte = 0xBF;      // the opcode whose operand is the table address
inline constexpr int32_t kTelepathicSearchLimit = 65536;    // bytes examined at most
inline constexpr int32_t kPitsHurtLength = 0x394EC;   // 16-bit byte length C of the pits-hurt list
inline constexpr int32_t kPitsHurtPointer = 0x394F1;  // LoROM address (low, high, bank) of the list

// The rooms' header, object and sprite data: their entries and end markers are gamedata/RoomTableCodecs.h's.

// --- Doors -------------------------------------------------------------------------------------
inline constexpr int32_t kDoorTables[4] = {0x4F39, 0x4FA1, 0x5001, 0x5061};  // by wall direction 0-3
inline constexpr int32_t kDoorTypeCount = 96;      // door types with graphics, per direction
inline constexpr int32_t kDoorGfxBase = 0x1CE5;    // a door-table entry e points at ROM offset e + 0x1CE5
inline constexpr int32_t kDoorTileWords = 12;      // tile words per door graphic

}  // namespace korvu::offsets
