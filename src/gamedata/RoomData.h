#pragma once
// One dungeon room as the editor reads it: block layouts of both layers, header, palette set, the three
// object lists, the door list and the sprite list.
#include "gamedata/RoomTableCodecs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

class TsnesROM;

inline constexpr int32_t kRoomCells = 256; // 16 x 16 cells of 32x32 pixels
inline constexpr int32_t kLayerBG1 = 1;    // layer numbers as rooms, the editor and saving use them
inline constexpr int32_t kLayerBG2 = 2;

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

    uint8_t GetPalette() const { return header[kHeaderPaletteByte]; }
    uint8_t GetBlockset() const { return header[kHeaderBlocksetByte]; }
    uint8_t GetTag1() const { return header[kHeaderTag1Byte]; }
    uint8_t GetTag2() const { return header[kHeaderTag2Byte]; }
    // Bytes 9-13: HW, the two stairs, ST3DL and the unstored byte 13.
    std::array<uint8_t, 5> GetHeaderTail() const {
        return {header[kHeaderHWByte], header[kHeaderStair1Byte], header[kHeaderStair2Byte],
                header[kHeaderST3DLByte], header[kHeaderStoredBytes]};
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
    HeldHeader header{};
    int32_t layoutNumber = 0;
    int32_t telepathicMessage = 0;
    std::array<int32_t, 4> paletteSet{};
    std::vector<int32_t> objects1; // pairs: position P, type T
    std::vector<int32_t> objects2;
    std::vector<int32_t> objects3;
    std::vector<int32_t> doors; // door words
    std::vector<SpriteEntry> sprites;
    // Each object list's entries as stored (objectBytes[0] for objects1, ...), one per P, T pair: P and T
    // are read from them, and they keep the bits the read does not.
    std::array<std::vector<ObjectEntryBytes>, kObjectLists> objectBytes;
    // How many entries each object list holds, as the object data's codec counts them.
    std::array<size_t, kObjectLists> ObjectEntryCounts() const {
        return {objectBytes[0].size(), objectBytes[1].size(), objectBytes[2].size()};
    }
    RoomTablePlaces places;
};

} // namespace korvu
