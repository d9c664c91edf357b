#pragma once
// The image writer: lays out every table the loaders read, in exactly their format, from a description of
// the content. The exact inverse of GameData's loaders. Tests build small images with it, and the demo
// image is built with it. Tables that the writer places itself (compressed sheets, palettes, headers,
// object, sprite and door data) never overlap each other or the fixed tables.
#include "gamedata/RoomData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

inline constexpr int32_t kDemoImageSize = 2 * 1024 * 1024; // size of written images, header not counted

// Largest object position P the four-byte object entry can hold: b0 = b1 = 0xFF gives 2 * 255 + 128 * 255.
inline constexpr int32_t kMaxObjectPosition = ObjectEntryBytes::kMaxPosition;
// Object types are stored doubled in 16 bits, so they stay below this.
inline constexpr int32_t kObjectTypeLimit = ObjectEntryBytes::kTypeLimit;

// One room as written. Objects are (P, T) pairs as the record holds them, each stored as a new entry
// (ObjectEntryBytes::Of: no row carried unless the row byte cannot hold it). P must be even and at most
// kMaxObjectPosition. The one encoding that would end its list cannot be written: P = 33150 (FF FF) in
// lists 1 and 2, P = 33120 (F0 FF) in list 3. T must be below kObjectTypeLimit.
struct RoomContent {
    std::array<uint16_t, kRoomCells> bg1Layout{};
    std::array<uint16_t, kRoomCells> bg2Layout{};
    StoredHeader header{};   // header bytes 0-12 as stored in the ROM (byte 13 is not stored)
    uint8_t objectByte0 = 0; // first byte of the object data; layoutNumber = objectByte0 >> 2
    std::vector<int32_t> objects1, objects2, objects3; // P, T pairs
    std::vector<uint16_t> doors;                       // door words (0xFFFF would end the list)
    std::vector<SpriteEntry> sprites;                  // number, column, row (row 0xFF would end the list)
    uint16_t telepathicMessage = 0;
};

struct RomContent {
    // 8x8 tiles as pixel values 0-7 (y * 8 + x), 64 tiles per sheet, for sheets 0-43; sheet 92 below.
    using Sheet = std::array<std::array<uint8_t, 64>, 64>;
    std::vector<Sheet> sheets; // exactly 44
    Sheet sheet92{};
    std::vector<std::array<uint16_t, 4>> tiles16; // at most 1311; fewer ends with the end marker
    std::vector<std::array<uint16_t, 4>> tiles32; // exactly 4096
    std::array<std::array<uint8_t, 8>, 32> entranceBlocksets{};
    std::array<std::array<uint8_t, 4>, 32> roomBlocksets{};
    // 21 palettes x 6 rows x 15 SNES colours (colours 1-15 of each row).
    std::array<std::array<std::array<uint16_t, 15>, 6>, 21> dungeonPalettes{};
    // Palette sets, indexed by header byte 1: four bytes each, at most 256. Every room's header byte 1
    // must name one of them.
    std::vector<std::array<uint8_t, 4>> paletteSets;
    std::vector<RoomContent> rooms;      // exactly 143
    std::vector<uint16_t> pitsHurtRooms; // room numbers on the pits-hurt list (at least one)
    // Door graphics: 12 tile words for each direction 0-3 and door type 0-95. The four door tables
    // overlap in the ROM (see DoorEntryOffset), so types that share an entry must have equal graphics.
    std::array<std::array<std::array<uint16_t, 12>, 96>, 4> doorGfx{};

    // A content of the right shape with every table present and all values zero: 44 blank sheets, one
    // blank 16x16 tile (the one the zero definitions name), 4096 zero definitions, 256 zero palette sets,
    // 143 empty rooms and a pits-hurt list naming room 0 only (the list cannot be empty). Its image loads
    // without warnings. Tests change what they look at.
    static RomContent Empty();
};

// ROM offset of the door-table entry of `direction` (0-3) and `type` (0-95). Each table runs into the
// next, so different (direction, type) pairs can share an offset, and with it one door graphic.
int32_t DoorEntryOffset(int32_t direction, int32_t type);

// Writes the whole image (kDemoImageSize bytes, plus 512 zero bytes in front when copierHeader) from
// `content`. Returns an empty vector and fills `error` with one line naming the table, the item and the
// reason when the content cannot be stored (a value the format cannot hold, or too much data).
// Values the format holds but the loaders warn about (a door type above 95, a blockset above 31, a
// definition naming a 16x16 tile the table lacks, ...) are written as they are, so that tests can build
// such images. The output depends on the content only.
std::vector<uint8_t> WriteRomImage(const RomContent& content, bool copierHeader,
                                   std::string* error = nullptr);

} // namespace korvu
