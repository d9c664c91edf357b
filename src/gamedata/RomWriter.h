#pragma once
// The image writer: lays out every table the loaders read, in exactly their format, from a description of
// the content. The exact inverse of Tvornrom's loaders. Tests build small images with it, and the demo
// image is built with it. Tables that the writer places itself (compressed sheets, palettes, headers,
// object, sprite and door data) never overlap each other or the fixed tables.
#include "gamedata/RoomData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

inline constexpr int32_t kDemoImageSize = 2 * 1024 * 1024;  // size of written images, header not counted

// One room as written. Objects are (P, T) pairs as the record holds them; P must be even and below
// 65536 - the writer stores b0 = (P / 2) % 64... see RomWriter.cpp for the exact choice - and T below 32768.
struct RoomContent {
    std::array<uint16_t, kRoomCells> bg1Layout{};
    std::array<uint16_t, kRoomCells> bg2Layout{};
    std::array<uint8_t, 13> header{};  // header bytes 0-12 as stored in the ROM
    uint8_t objectByte0 = 0;           // first byte of the object data; layoutNumber = objectByte0 >> 2
    std::vector<int32_t> objects1, objects2, objects3;  // P, T pairs
    std::vector<uint16_t> doors;                         // door words (must not be 0xFFFF)
    std::vector<SpriteEntry> sprites;                    // number, column, row (row byte must not be 0xFF)
    uint16_t telepathicMessage = 0;
};

struct RomContent {
    // 8x8 tiles as pixel values 0-7 (y * 8 + x), 64 tiles per sheet, for sheets 0-43; sheet 92 below.
    std::vector<std::array<std::array<uint8_t, 64>, 64>> sheets;  // 44 sheets
    std::array<std::array<uint8_t, 64>, 64> sheet92{};
    std::vector<std::array<uint16_t, 4>> tiles16;  // at most 1311; fewer ends with the end marker
    std::vector<std::array<uint16_t, 4>> tiles32;  // 4096
    std::array<std::array<uint8_t, 8>, 32> entranceBlocksets{};
    std::array<std::array<uint8_t, 4>, 32> roomBlocksets{};
    // 21 palettes x 6 rows x 15 SNES colours (colours 1-15 of each row).
    std::array<std::array<std::array<uint16_t, 15>, 6>, 21> dungeonPalettes{};
    // Palette sets, indexed by header byte 1: four bytes each; 256 entries cover every header byte.
    std::vector<std::array<uint8_t, 4>> paletteSets;
    std::vector<RoomContent> rooms;  // 143
    std::vector<uint16_t> pitsHurtRooms;  // room numbers on the pits-hurt list (at least one)
    // Door graphics: 12 tile words for each direction 0-3 and door type 0-95.
    std::array<std::array<std::array<uint16_t, 12>, 96>, 4> doorGfx{};

    // A content of the right shape with every table present and all values zero (one pits-hurt entry,
    // room 0... see RomContent::Empty in RomWriter.cpp); tests change what they look at.
    static RomContent Empty();
};

// Writes the whole image (kDemoImageSize bytes, plus 512 when copierHeader) from `content`.
// Fills `error` and returns an empty vector when the content cannot be laid out (too much data).
std::vector<uint8_t> WriteRomImage(const RomContent& content, bool copierHeader, std::string* error = nullptr);

}  // namespace korvu
