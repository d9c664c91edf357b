#pragma once
// One dungeon room as the editor reads it: block layouts of both layers, header, palette set, the three
// object lists, the door list and the sprite list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

class TsnesROM;

inline constexpr int32_t kRoomCells = 256;  // 16 x 16 cells of 32x32 pixels
inline constexpr int32_t kHeaderBytes = 14; // header bytes held; byte 13 is always 0xFF
inline constexpr int32_t kLayerBG1 = 1;     // layer numbers as rooms, the editor and saving use them
inline constexpr int32_t kLayerBG2 = 2;

// A sprite entry as stored in the record: sprite number, column byte, row byte.
struct SpriteEntry {
    static constexpr uint8_t kPositionMask = 0x1F; // column/row bytes: low five bits, in 16-pixel units
    static constexpr uint8_t kKeptMask = 0xE0;     // column/row bytes: top three bits, stored and not read

    uint8_t number = 0;
    uint8_t column = 0; // low five bits: column in 16-pixel units
    uint8_t row = 0;    // low five bits: row in 16-pixel units
    bool operator==(const SpriteEntry&) const = default;
};

// One object entry's four bytes as stored: b0 b1 place it, b2 b3 hold its type. The record's P and T are
// read from them; P = 2 x b0 + 128 x b1 has many encodings and T drops b2's low bit, so the bytes are kept
// to write the entry back exactly.
struct ObjectEntryBytes {
    static constexpr uint8_t kColumnMask = 0x3F; // b0: low six bits, the tile column (P / 2) mod 64
    static constexpr uint32_t kCarryShift = 6;   // b0: top two bits, rows carried out of b1
    static constexpr uint8_t kTypeLowBit = 0x01; // b2: bit 0, dropped when T is read
    static constexpr uint32_t kTypeShift = 1;    // b2 + 256 x b3 holds T above its low bit

    uint8_t b0 = 0;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    uint8_t b3 = 0;
    constexpr int32_t Position() const { return 2 * b0 + 128 * b1; }
    constexpr int32_t Type() const { return (b2 + 256 * b3) >> kTypeShift; }
    constexpr int32_t Carry() const { return b0 >> kCarryShift; }
    bool operator==(const ObjectEntryBytes&) const = default;
};

// Where the load found a room's tables, so that edits of their entries are written back where they were
// read. An offset is -1 where there is none (no image, no telepathic message table). A table that ran past
// the image's end or lost its end marker is not complete: its entries are not edited.
struct RoomTablePlaces {
    int32_t header = -1;            // the 13 header bytes
    int32_t objectData = -1;        // layout byte, object lists 1-3 and the door list
    int32_t spriteData = -1;        // one skipped byte, then the sprite entries
    int32_t telepathicMessage = -1; // the room's 16-bit entry of the message table
    bool headerComplete = false;
    bool objectDataComplete = false;
    bool spriteDataComplete = false;
    bool telepathicMessageComplete = false;
    bool operator==(const RoomTablePlaces&) const = default;
};

// What went wrong while parsing one room's data; empty when nothing did.
struct ParseProblems {
    bool ranPastEnd = false; // the parse read beyond the image before its terminator
    bool tooLong = false;    // the parse stopped at its own bound before finding its terminator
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
    std::array<uint8_t, 5> GetHeaderTail() const {
        return {header[9], header[10], header[11], header[12], header[13]};
    }
    int32_t GetLayoutNumber() const { return layoutNumber; }
    int32_t GetTelepathicMessage() const { return telepathicMessage; }
    int32_t GetPaletteSetByte(int32_t i) const { return paletteSet[size_t(i & 3)]; }
    void SetTelepathicMessage(int32_t value) { telepathicMessage = value; }
    // Object list 1, 2 or 3 (P, T pairs); the third for any other number.
    const std::vector<int32_t>& ObjectList(int32_t list) const {
        return list == 1 ? objects1 : list == 2 ? objects2 : objects3;
    }
    std::vector<int32_t>& ObjectList(int32_t list) {
        return list == 1 ? objects1 : list == 2 ? objects2 : objects3;
    }

    std::array<int32_t, kRoomCells> bg1Layout{};
    std::array<int32_t, kRoomCells> bg2Layout{};
    std::array<uint8_t, kHeaderBytes> header{};
    int32_t layoutNumber = 0;
    int32_t telepathicMessage = 0;
    std::array<int32_t, 4> paletteSet{};
    std::vector<int32_t> objects1; // pairs: position P, type T
    std::vector<int32_t> objects2;
    std::vector<int32_t> objects3;
    std::vector<int32_t> doors; // door words
    std::vector<SpriteEntry> sprites;
    // Each object list's entries as stored (objectBytes[0] for objects1, ...), one per P, T pair.
    std::array<std::vector<ObjectEntryBytes>, 3> objectBytes;
    RoomTablePlaces places;
};

} // namespace korvu
