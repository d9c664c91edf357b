#pragma once
// Where Save puts the room tables whose length changed (or that a room takes as its own copy): a plan,
// worked out on the map of the image's space without writing anything.
//
// Each table goes first to its own old place when it fits there (its old bytes, and free bytes right after
// them); else to the first free bytes of the region it may use, within one LoROM bank (the game reads a
// table with a 16-bit index from its pointer, so a table never runs over a bank's end):
//   - sprite data: bank $09 (offsets 0x48000-0x4FFFF), its pointers holding no bank byte;
//   - headers: bank $1F (0xF8000-0xFFFFF), likewise;
//   - object data and the pits-hurt list: anywhere, the space Expand Image added included.
// Tables are placed in the order given; the old bytes of a table that moved or shrank are free for those
// placed after it, so a list can move into space another room's list left in the same Save. When some table
// finds no place the plan says how much is missing, for which table kind, bank and rooms, and nothing of it
// may be written.
#include "gamedata/ImageSpace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

enum class MovableTable { Header, Objects, Sprites, PitsHurt };

struct TableToPlace {
    MovableTable kind = MovableTable::Objects;
    ByteSpan old;               // where it lies now; empty (start == end) for a new copy of a table
    std::vector<uint8_t> bytes; // what it holds from now on
    std::vector<int32_t> rooms; // the rooms that point at it (for the message), ascending
};

struct PlacedTable {
    int32_t start = 0; // where its bytes go
    bool moved = false;
};

struct TableLayoutPlan {
    std::vector<PlacedTable> placed; // one per table given, in order (meaningless when !Ok())
    std::vector<ByteSpan> freed;     // old bytes no table holds any more, merged
    std::string shortage;            // "" when every table found a place; else the message for the user
    bool Ok() const { return shortage.empty(); }
};

// The plan for `tables` in `space` (the map of the image as it is, with its declared free space).
TableLayoutPlan PlanTableLayout(const ImageSpace& space, const std::vector<TableToPlace>& tables);

// The message of a Save that found no room: "Not saved: sprite data needs 9 more bytes in bank $09 (rooms
// 12, 97). Free some (remove sprites, or declare free space) and save again."
std::string ShortageMessage(MovableTable kind, int32_t bytes, const std::vector<int32_t>& rooms);

} // namespace korvu
