#pragma once
// Where each table the editor reads lies in one image: the fixed tables at their named offsets, and the
// tables found through pointers (graphics sheets, dungeon palettes, door graphics, room headers, object,
// sprite and telepathic data) where the image's own pointers put them. The loaders take the pointed-to
// offsets from here; the room-by-room diff uses the spans to say which table a changed byte belongs to.
#include "rom/SNESROM.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvu {

class GameData;

// ROM offset of graphics sheet n's compressed block, from the three pointer byte tables.
int32_t SheetBlockOffset(const TsnesROM& rom, int32_t sheet);
// ROM offset of dungeon palette n's six rows.
int32_t DungeonPaletteOffset(const TsnesROM& rom, int32_t palette);
// ROM offset of the twelve tile words of a door graphic, through the door-table entry at `entryOffset`.
int32_t DoorGraphicOffset(const TsnesROM& rom, int32_t entryOffset);
// ROM offsets of a room's 13 header bytes, object data and sprite data, through their pointer tables.
int32_t RoomHeaderOffset(const TsnesROM& rom, int32_t room);
int32_t RoomObjectDataOffset(const TsnesROM& rom, int32_t room);
int32_t RoomSpriteDataOffset(const TsnesROM& rom, int32_t room);
// ROM offset of the table of 4-byte palette sets that header byte 1 selects from.
int32_t PaletteSetTableOffset(const TsnesROM& rom);
// ROM offset of the telepathic message table: the operand of the first 0xBF byte from 0x3B4FA on, or -1
// when no such byte lies within the search's bound or the image.
int32_t TelepathicTableOffset(const TsnesROM& rom);
// ROM offset of the pits-hurt room list.
int32_t PitsHurtListOffset(const TsnesROM& rom);

// A table's bytes [start, end) and its name. Room tables hold what the room-by-room comparison covers.
// `table` names the kind of table without its number ("room header", "graphics sheet"), and `room` is the
// room whose pointer names the span, for the tables each room points at (-1 for the others). The name is
// `label` (the kind, or what a pointer outside any table points at) followed by the span's number among
// the tables of its kind and, for a door graphic, its type: "room header 12", "door graphic 0:3". The
// texts are the program's own constants, so a span costs no allocation (every Open lists them all).
struct TableSpan {
    int32_t start = 0;
    int32_t end = 0;
    std::string_view label;
    bool roomTable = false;
    std::string_view table;
    int32_t room = -1;
    int32_t number = -1; // -1: the only table of its kind
    int32_t type = -1;   // a door graphic's type
    std::string Name() const;
};

// Every table of the image `romData` was loaded from, as that load read it (an entry's extent from the
// lists it gave). Spans may overlap: earlier ones are the more specific.
std::vector<TableSpan> ImageTables(const GameData& romData);

} // namespace korvu
