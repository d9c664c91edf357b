#pragma once
// What differs between two images, room by room and byte by byte. A room differs in the 16x16 tiles its
// layers show (each image's layout expanded through its own 32x32 table, so a definition that was only
// renumbered is no difference), its header bytes, layout number, telepathic message, pits-hurt flag,
// object lists, doors and sprites. Outside the room tables the differing bytes are listed as ranges,
// named by the table they lie in where one is known (graphics sheets, tiles, palettes, blocksets, doors).
// Both images are compared behind their copier headers.
#include "gamedata/GameData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvu {

// A cell of one layer whose shown 16x16 tiles differ; bit k of `quadrants` for quadrant k (0-3).
struct CellDiff {
    int32_t cell = 0;
    uint8_t quadrants = 0;
    bool operator==(const CellDiff&) const = default;
};

struct RoomDiff {
    int32_t room = 0;
    std::vector<CellDiff> bg1;
    std::vector<CellDiff> bg2;
    std::vector<int32_t> headerBytes; // indices 0-13 of the header bytes that differ
    bool layoutNumber = false;
    bool telepathicMessage = false;
    bool pitsHurt = false;
    bool objects1 = false;
    bool objects2 = false;
    bool objects3 = false;
    bool doors = false;
    bool sprites = false;
};

// Bytes [start, end) that differ; `table` names the table they lie in, empty where none is known.
struct ByteRange {
    int32_t start = 0;
    int32_t end = 0;
    std::string table;
    bool operator==(const ByteRange&) const = default;
};

struct ImageDiff {
    int32_t sizeA = 0; // bytes behind the copier header
    int32_t sizeB = 0;
    std::vector<RoomDiff> rooms; // in room order, differing rooms only
    std::vector<ByteRange> ranges;
    bool Same() const { return rooms.empty() && ranges.empty(); }
};

// One room of two loaded containers; nullopt when it does not differ.
std::optional<RoomDiff> DiffRoom(const GameData& a, const GameData& b, int32_t room);

// Compares two loaded containers: every room (or only `room`) and the bytes outside the room tables of
// either. Bytes past the end of the shorter image count as differing.
ImageDiff DiffImages(const GameData& a, const GameData& b, std::optional<int32_t> room = std::nullopt);

} // namespace korvu
