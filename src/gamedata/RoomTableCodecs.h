#pragma once
// The three tables a room's pointers lead to, each with its one codec: the header, the object data (the
// layout byte, three object lists and the door list) and the sprite data. The loader decodes with these,
// the image writer encodes with them, and the edits of a loaded room re-encode entries with them, so the
// three cannot drift apart.
//
// Some stored bits are never read: the top bits of an object's column byte (rows carried out of the row
// byte), the low bit of its type, three bits of a door word and the top three bits of a sprite's column
// and row bytes. A new entry (the image writer's) stores them as zero where it can; an entry that is
// changed (an edit) starts from the entry's previous bytes and keeps them where the new value leaves room.
// The two agree wherever the previous bytes hold no such bits.
#include "gamedata/door.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvu {

// --- The header: 13 stored bytes -----------------------------------------------------------------------

inline constexpr int32_t kHeaderStoredBytes = 13; // bytes 0-12 lie in the image
inline constexpr int32_t kHeaderBytes = 14;       // bytes a record holds: byte 13 is never stored
inline constexpr uint8_t kHeaderUnstored = 0xFF;  // what a record holds for byte 13 (and any byte not read)
// The bytes a user may set, by their place in the header.
inline constexpr size_t kHeaderPaletteByte = 1;  // palette set, an index into the table of 4-byte sets
inline constexpr size_t kHeaderBlocksetByte = 2; // room blockset (sheet slots 3-6)
inline constexpr size_t kHeaderTag1Byte = 5;     // first room tag
inline constexpr size_t kHeaderTag2Byte = 6;     // second room tag
inline constexpr size_t kHeaderHWByte = 9;
inline constexpr size_t kHeaderStair1Byte = 10;
inline constexpr size_t kHeaderStair2Byte = 11;
inline constexpr size_t kHeaderST3DLByte = 12;

using StoredHeader = std::array<uint8_t, kHeaderStoredBytes>;
using HeldHeader = std::array<uint8_t, kHeaderBytes>;

// The record's header from the first `stored.size()` stored bytes (at most 13; a read cut short by the
// image's end gives fewer): the rest are kHeaderUnstored.
HeldHeader DecodeHeader(std::span<const uint8_t> stored);
// The 13 bytes the image stores of a record's header.
StoredHeader EncodeHeader(const HeldHeader& held);

// --- The object data -----------------------------------------------------------------------------------
// One layout byte; object lists 1 and 2, each ended by FF FF; object list 3, ended by F0 FF (so an entry
// starting FF FF belongs to it); the door list of 16-bit words, ended by FF FF.

inline constexpr int32_t kObjectLists = 3;
inline constexpr int32_t kLayoutByteCount = 1;     // the layout byte before the first list
inline constexpr uint32_t kLayoutNumberShift = 2;  // the layout number lies above the byte's two low bits
inline constexpr int32_t kListEndBytes = 2;        // every list's end marker is two bytes
inline constexpr uint8_t kListEndHigh = 0xFF;      // the second byte of every end marker
inline constexpr uint8_t kObjectListEndLow = 0xFF; // FF FF ends object lists 1 and 2
inline constexpr uint8_t kThirdListEndLow = 0xF0;  // F0 FF ends object list 3
inline constexpr uint8_t kDoorListEndLow = 0xFF;   // FF FF ends the door list
inline constexpr int32_t kDoorWordBytes = 2;       // little-endian
inline constexpr uint16_t kDoorListEnd = 0xFFFF;   // the door word that cannot be stored

// The first byte of the end marker of object list 1-3.
constexpr uint8_t ObjectListEndLow(int32_t list) {
    return list == kObjectLists ? kThirdListEndLow : kObjectListEndLow;
}

// One object entry's four bytes as stored: b0 b1 place it, b2 b3 hold its type.
//   P = 2 x b0 + 128 x b1: the entry's byte offset in a map 64 two-byte entries wide, so P / 2 is an 8x8
//       tile of a 64-tile-wide grid. b0's low six bits are the column, b1 the row; b0's top two bits carry
//       rows the row byte does not hold, so one P has several encodings.
//   T = (b2 + 256 x b3) >> 1: the type, stored doubled; the low bit is dropped by the read.
struct ObjectEntryBytes {
    static constexpr int32_t kBytes = 4;
    static constexpr uint8_t kColumnMask = 0x3F;   // b0: low six bits, the tile column (P / 2) mod 64
    static constexpr uint32_t kCarryShift = 6;     // b0: top two bits, rows carried out of b1
    static constexpr int32_t kMaxCarry = 3;        // two bits of carried rows
    static constexpr int32_t kMaxRowByte = 0xFF;   // b1
    static constexpr int32_t kRowTiles = 64;       // P / 2 of one row: 64 tiles
    static constexpr uint8_t kTypeLowBit = 0x01;   // b2: bit 0, dropped when T is read
    static constexpr uint32_t kTypeShift = 1;      // b2 + 256 x b3 holds T above its low bit
    static constexpr int32_t kTypeLimit = 32768;   // types stored doubled in 16 bits stay below this
    static constexpr int32_t kMaxPosition = 33150; // b0 = b1 = 0xFF: 2 x 255 + 128 x 255

    uint8_t b0 = 0;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    uint8_t b3 = 0;

    constexpr int32_t Position() const { return 2 * b0 + 128 * b1; }
    constexpr int32_t Type() const { return (b2 + 256 * b3) >> kTypeShift; }
    constexpr int32_t Carry() const { return b0 >> kCarryShift; }
    bool operator==(const ObjectEntryBytes&) const = default;

    // The entry at `from` (four bytes).
    static constexpr ObjectEntryBytes Decode(const uint8_t* from) {
        return ObjectEntryBytes{from[0], from[1], from[2], from[3]};
    }
    constexpr std::array<uint8_t, kBytes> Encode() const { return {b0, b1, b2, b3}; }
    // Whether the entry's first two bytes are list 1-3's end marker, i.e. the read stops here.
    constexpr bool EndsList(int32_t list) const { return b0 == ObjectListEndLow(list) && b1 == kListEndHigh; }

    // A new entry, as the image writer stores it: no row carried unless the row byte cannot hold the row
    // (P / 128 above 255), the type's low bit clear. For even P in 0..kMaxPosition, T in 0..kTypeLimit-1.
    static constexpr ObjectEntryBytes Of(int32_t position, int32_t type) {
        return ObjectEntryBytes{}.AtPosition(position).WithType(type);
    }
    // This entry moved to even P (0..kMaxPosition), as an edit stores it: the rows b0 carried stay carried
    // when the new row still has them to carry (and the row byte holds the rest), else as few rows as the
    // row byte needs are carried. The type bytes stay.
    constexpr ObjectEntryBytes AtPosition(int32_t position) const {
        const int32_t tile = position / 2;
        const int32_t rows = tile / kRowTiles;
        const int32_t least = rows > kMaxRowByte ? rows - kMaxRowByte : 0;
        const int32_t carry = rows >= Carry() && rows - Carry() <= kMaxRowByte ? Carry() : least;
        ObjectEntryBytes moved = *this;
        moved.b0 = uint8_t((tile & kColumnMask) | (carry << kCarryShift));
        moved.b1 = uint8_t(rows - carry);
        return moved;
    }
    // This entry with type T (0..kTypeLimit-1): the low bit the read drops stays as it was.
    constexpr ObjectEntryBytes WithType(int32_t type) const {
        const uint32_t stored = (uint32_t(type) << kTypeShift) | (b2 & kTypeLowBit);
        ObjectEntryBytes typed = *this;
        typed.b2 = uint8_t(stored & 0xFF);
        typed.b3 = uint8_t(stored >> 8);
        return typed;
    }
};

// A door word as its two stored bytes, and back.
constexpr DoorWord DecodeDoorWord(const uint8_t* from) {
    return DoorWord{uint32_t(from[0] | from[1] << 8)};
}
constexpr std::array<uint8_t, kDoorWordBytes> EncodeDoorWord(DoorWord word) {
    return {uint8_t(word.value & 0xFF), uint8_t((word.value >> 8) & 0xFF)};
}

// A room's object data as values.
struct ObjectData {
    uint8_t layoutByte = 0; // layout number << 2, and two bits nothing reads
    std::array<std::vector<ObjectEntryBytes>, kObjectLists> lists;
    std::vector<DoorWord> doors;
};

// The bytes of the object data, end markers included.
std::vector<uint8_t> EncodeObjectData(const ObjectData& data);
// Where in the object data the first entry of object list 1-3 lies, or with list 4 the first door word,
// for lists of `entries` entries: each list follows the one before and its end marker.
int32_t ObjectListStart(const std::array<size_t, kObjectLists>& entries, int32_t list);
// How many bytes the object data of lists of `entries` entries and `doors` door words takes.
int32_t ObjectDataBytes(const std::array<size_t, kObjectLists>& entries, size_t doors);

// --- The sprite data -----------------------------------------------------------------------------------
// One byte the read skips, then 3-byte entries (row byte, column byte, sprite number) until an entry
// whose first byte is 0xFF.

inline constexpr int32_t kSpriteKeptBytes = 1;  // the byte before the entries, which the read skips
inline constexpr uint8_t kSpriteListEnd = 0xFF; // a row byte of 0xFF ends the list

// A sprite entry as the record holds it: sprite number, column byte, row byte (stored reversed). The low
// five bits of the column and row bytes place the sprite in 16-pixel steps; the top three are kept.
struct SpriteEntry {
    static constexpr int32_t kBytes = 3;
    static constexpr uint8_t kPositionMask = 0x1F; // column/row bytes: low five bits, in 16-pixel steps
    static constexpr uint8_t kKeptMask = 0xE0;     // column/row bytes: top three bits, stored and not read

    uint8_t number = 0;
    uint8_t column = 0; // low five bits: column in 16-pixel steps
    uint8_t row = 0;    // low five bits: row in 16-pixel steps
    bool operator==(const SpriteEntry&) const = default;

    // The entry stored at `from` as row, column, number.
    static constexpr SpriteEntry Decode(const uint8_t* from) {
        return SpriteEntry{from[2], from[1], from[0]};
    }
    constexpr std::array<uint8_t, kBytes> Encode() const { return {row, column, number}; }
    // This entry at step (column, row), 0-31 each: the kept top bits stay.
    constexpr SpriteEntry AtStep(int32_t stepColumn, int32_t stepRow) const {
        SpriteEntry moved = *this;
        moved.column = uint8_t((column & kKeptMask) | (stepColumn & kPositionMask));
        moved.row = uint8_t((row & kKeptMask) | (stepRow & kPositionMask));
        return moved;
    }
    constexpr int32_t StepColumn() const { return column & kPositionMask; }
    constexpr int32_t StepRow() const { return row & kPositionMask; }
};

// A room's sprite data as values.
struct SpriteData {
    uint8_t keptByte = 0; // the byte before the entries
    std::vector<SpriteEntry> sprites;
};

// The bytes of the sprite data, the end byte included.
std::vector<uint8_t> EncodeSpriteData(const SpriteData& data);
// Where in the sprite data entry `index` lies.
constexpr int32_t SpriteEntryStart(int32_t index) {
    return kSpriteKeptBytes + SpriteEntry::kBytes * index;
}
// How many bytes the sprite data of `sprites` entries takes: the kept byte, the entries, the end byte.
constexpr int32_t SpriteDataBytes(size_t sprites) {
    return SpriteEntryStart(int32_t(sprites)) + 1;
}

} // namespace korvu
