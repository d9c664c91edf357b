#pragma once
// The map of an image's space: which bytes each table the editor reads occupies, which rooms point at each
// room table, where two tables overlap, and which bytes are free to put a table in.
//
// Free space is only what the editor can show nothing it knows reads:
//   - bytes of a room table (a header, object data, sprite data, the pits-hurt list) that no pointer names
//     any more, because a list moved or shrank;
//   - regions the user declared free (kept per image beside it, or given on the command line);
//   - the space Expand Image added to the image.
// A byte is never free because it looks empty: the game's own code and data lie between the tables.
#include "gamedata/ImageTables.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvu {

class GameData;

// Bytes [start, end) of the image, as ROM offsets (after any copier header).
struct ByteSpan {
    int32_t start = 0;
    int32_t end = 0;
    int32_t Size() const { return end - start; }
    bool operator==(const ByteSpan&) const = default;
};

// `spans` sorted, disjoint and merged where they touch; empty ones dropped.
std::vector<ByteSpan> MergedSpans(std::vector<ByteSpan> spans);
// `span` without the bytes of `taken` (sorted and disjoint, as MergedSpans gives them).
std::vector<ByteSpan> SpanWithout(ByteSpan span, const std::vector<ByteSpan>& taken);

// One span of one table. A room table several rooms point at is one span with several owners.
struct SpaceSpan {
    int32_t start = 0;
    int32_t end = 0;
    std::string table;           // the kind of table: "room header", "graphics sheet", "32x32 definitions"
    std::string name;            // the span's own name: "room header 12", "graphics sheet 5"
    std::vector<int32_t> owners; // the rooms whose pointer names it, ascending; empty for shared tables
    bool roomTable = false;      // a table rooms point at (laid out again when a list changes length)
};

// Two spans of different tables sharing bytes [start, end).
struct SpaceOverlap {
    int32_t start = 0;
    int32_t end = 0;
    size_t first = 0; // places in ImageSpace::spans
    size_t second = 0;
};

enum class FreeKind {
    Unnamed,  // room table bytes no pointer names any more
    Declared, // declared free by the user
    Expanded, // added by Expand Image
};

struct FreeSpan {
    int32_t start = 0;
    int32_t end = 0;
    FreeKind kind = FreeKind::Declared;
    int32_t Size() const { return end - start; }
    bool operator==(const FreeSpan&) const = default;
};

// What the image alone does not say: what the map is to count as free.
struct SpaceDeclarations {
    // Room table spans that a pointer named before (as the image was opened, or before a Save moved or
    // shrank a list): their bytes no current table occupies are free.
    std::vector<ByteSpan> formerRoomTables;
    // Regions the user declared free.
    std::vector<ByteSpan> declared;
    // The image's size before Expand Image grew it; 0 when it was not expanded. Bytes from there on that no
    // table occupies are free.
    int32_t expandedFrom = 0;
};

struct ImageSpace {
    std::vector<SpaceSpan> spans;       // by start, then end
    std::vector<SpaceOverlap> overlaps; // by start
    std::vector<FreeSpan> free;         // by start; never overlapping a span, nor each other
    int32_t imageSize = 0;
};

// The map of `romData`'s image. Each table's extent is the one its load read (ImageTables).
ImageSpace MapImageSpace(const GameData& romData, const SpaceDeclarations& declarations = {});

// The room table spans of `romData` (headers, object data, sprite data, the pits-hurt list), merged: what
// SpaceDeclarations::formerRoomTables holds of an image as it was opened.
std::vector<ByteSpan> RoomTableSpans(const GameData& romData);

// "unnamed", "declared", "expanded": the kind as korvu-cli's JSON names it.
const char* FreeKindName(FreeKind kind);
// Why bytes of that kind are free, in a few words.
const char* FreeKindReason(FreeKind kind);
// The warning of an overlap: "room header 3 (0x0F8010-0x0F801D) overlaps room object data 7
// (0x0F8018-0x0F8030) at 0x0F8018-0x0F801D".
std::string OverlapWarning(const ImageSpace& space, const SpaceOverlap& overlap);

// The banks whose data must stay in them: sprite data ($09: its pointers hold no bank byte) and headers
// ($1F). Offsets [start, end) of the bank's ROM half.
struct FixedBank {
    const char* table; // "sprite data", "header data"
    int32_t bank = 0;  // the LoROM bank without its mirror bits: offset >> 15
    int32_t start = 0;
    int32_t end = 0;
};
std::span<const FixedBank> FixedBanks();
// The free bytes of `space` in [start, end).
int32_t FreeBytesIn(const ImageSpace& space, int32_t start, int32_t end);
// The free bytes of `space` of one kind.
int32_t FreeBytesOf(const ImageSpace& space, FreeKind kind);

// The spans of `space` holding some of the `bytes` bytes from `offset` on (several where tables overlap or
// lie side by side), as places in space.spans.
std::vector<size_t> SpansAt(const ImageSpace& space, int32_t offset, int32_t bytes = 1);

// What lies in the `bytes` bytes from `offset` on, in one line for a status bar: "room sprite data
// 0x4E100-0x4E10A, rooms 12, 97", "free: declared free by the user (0x17C000-0x17C100)", or "not a table
// the editor reads" (the game's own bytes). Every table there is named, separated by "; ".
std::string DescribeSpaceAt(const ImageSpace& space, int32_t offset, int32_t bytes = 1);

// Definitions of the 32x32 table whose 8 bytes hold bytes of some other table of the image `romData` was
// loaded from: packing must never take one over. One flag per definition (4096), true where another table
// lies. Every Open asks this, so it reads the tables' extents alone, without mapping the whole space.
std::vector<bool> DefinitionsHoldingOtherTables(const GameData& romData);

} // namespace korvu
