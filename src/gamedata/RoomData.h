#pragma once
// One dungeon room as the editor reads it: block layouts of both layers, header, palette set, the three
// object lists, the door list and the sprite list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

class TsnesROM;

inline constexpr int32_t kRoomCells = 256;    // 16 x 16 cells of 32x32 pixels
inline constexpr int32_t kHeaderBytes = 14;   // header bytes held; byte 13 is always 0xFF
inline constexpr int32_t kLayerBG1 = 1;       // layer numbers as rooms, the editor and saving use them
inline constexpr int32_t kLayerBG2 = 2;

// A sprite entry as stored in the record: sprite number, column byte, row byte.
struct SpriteEntry {
    uint8_t number = 0;
    uint8_t column = 0;  // low five bits: column in 16-pixel units
    uint8_t row = 0;     // low five bits: row in 16-pixel units
    bool operator==(const SpriteEntry&) const = default;
};

// What went wrong while parsing one room's data; empty when nothing did.
struct ParseProblems {
    bool ranPastEnd = false;  // the parse read beyond the image before its terminator
    bool tooLong = false;     // the parse stopped at its own bound before finding its terminator
};

class Troom {
public:
    int32_t GetLayout(int32_t layer, int32_t cell) const;
    void SetLayout(int32_t layer, int32_t cell, int32_t value);
    // 1024 bytes at offset: 256 BG2 entries then 256 BG1 entries, each 16-bit little-endian.
    void ReadLayout(const TsnesROM& rom, int32_t offset);
    void WriteLayout(TsnesROM& rom, int32_t offset) const;
    // Header bytes 0..count-1 from offset; bytes count..13 become 0xFF.
    void ReadHeader(const TsnesROM& rom, int32_t offset, int32_t count);
    void ReadPaletteSet(const TsnesROM& rom, int32_t offset);
    // Layout number, three object lists and the door list. Bounded by the image and by its own limit.
    ParseProblems ReadObjects(const TsnesROM& rom, int32_t offset);
    // Skips one byte, then 3-byte entries until one starting with 0xFF.
    ParseProblems ReadSprites(const TsnesROM& rom, int32_t offset);

    uint8_t GetPalette() const { return header[1]; }
    uint8_t GetBlockset() const { return header[2]; }
    uint8_t GetTag1() const { return header[5]; }
    uint8_t GetTag2() const { return header[6]; }
    std::array<uint8_t, 5> GetHeaderTail() const { return {header[9], header[10], header[11], header[12], header[13]}; }
    int32_t GetLayoutNumber() const { return layoutNumber; }
    int32_t GetTelepathicMessage() const { return telepathicMessage; }
    int32_t GetPaletteSetByte(int32_t i) const { return paletteSet[size_t(i & 3)]; }
    void SetTelepathicMessage(int32_t value) { telepathicMessage = value; }

    std::array<int32_t, kRoomCells> bg1Layout{};
    std::array<int32_t, kRoomCells> bg2Layout{};
    std::array<uint8_t, kHeaderBytes> header{};
    int32_t layoutNumber = 0;
    int32_t telepathicMessage = 0;
    std::array<int32_t, 4> paletteSet{};
    std::vector<int32_t> objects1;  // pairs: position P, type T
    std::vector<int32_t> objects2;
    std::vector<int32_t> objects3;
    std::vector<int32_t> doors;     // door words
    std::vector<SpriteEntry> sprites;
};

}  // namespace korvu
