#pragma once
// Edits of what a room holds that keep each table's size: header bytes, the telepathic message, object
// positions and types, door words, sprite positions and numbers. Each edit checks its values first and,
// when it cannot be made, says why and changes nothing; when it is made, the record's read fields change
// as a reload of the written bytes would give them. WriteRoomTables writes a record's tables back at the
// offsets the load found them, keeping every bit the read ignores. Which rooms share a table with a room,
// and the two ways of telling a user so, live here too so that the editor and korvu-cli word them alike.
#include "gamedata/RoomData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvu {

class TsnesROM;
class GameData;

// An edit's outcome: empty when it was made, else why not (the CLI prints it as "OPTION: why").
struct [[nodiscard]] EditResult {
    std::string refusal;
    bool Ok() const { return refusal.empty(); }
};

// The header bytes a user may set, each 0-255.
enum class HeaderField { Palette, Blockset, Tag1, Tag2, HW, Stair1, Stair2, ST3DL };

// The field's name as korvu-cli's --set spells it ("palette", ..., "st3dl"), and the field of a name.
std::string_view HeaderFieldName(HeaderField field);
std::optional<HeaderField> HeaderFieldNamed(std::string_view name);
// The header byte the field is stored in.
int32_t HeaderFieldByte(HeaderField field);

// What the load says of header byte `field` holding `value` (0-255) in room `room`, whose header lies at
// `headerOffset`: a blockset outside 0-31 ("room 12: header at 0xFC2D4 names room blockset 219 (blocksets
// 0-31)"), or a palette byte whose palette set lies outside the table: past the image's end ("room 12:
// palette set at 0x1C0 runs past the end of the image") or selecting a dungeon palette the palette table
// lacks ("room 12: palette set at 0x1C0 selects dungeon palette 30 (palettes 0-20)"). "" for a value the
// load takes without a word, and for a value no header byte holds (the edit's range check names that).
// The load warns with it; korvu-cli's --set and the editor's header boxes refuse such a value with it.
std::string HeaderValueWarning(const TsnesROM& rom, int32_t room, int32_t headerOffset, HeaderField field,
                               int32_t value);

// Header byte of `field` := value (0-255). A new palette reads the room's palette set from `rom` again,
// as the load does.
EditResult SetHeaderField(Troom& room, HeaderField field, int32_t value, const TsnesROM& rom);
// The room's telepathic message number (0-65535).
EditResult SetTelepathicMessage(Troom& room, int32_t value);
// Object `index` of list 1-3 to top-left pixel (x, y), multiples of 8 in 0-504.
EditResult MoveObject(Troom& room, int32_t list, int32_t index, int32_t x, int32_t y);
// Object `index` of list 1-3 to type 0-32767.
EditResult SetObjectType(Troom& room, int32_t list, int32_t index, int32_t type);
// Object `index` of list 1-3 gets `bytes` as they stand (what undoes a move or a type: the entry's bytes
// as they were, carry bits and the dropped type bit included).
EditResult SetObjectBytes(Troom& room, int32_t list, int32_t index, const ObjectEntryBytes& bytes);
// Door `index`: direction 0-3, slot 0-15, type 0-127.
EditResult SetDoor(Troom& room, int32_t index, int32_t direction, int32_t slot, int32_t type);
// Sprite `index` to pixel (x, y), multiples of 16 in 0-496.
EditResult MoveSprite(Troom& room, int32_t index, int32_t x, int32_t y);
// Sprite `index` to sprite number 0-255.
EditResult SetSpriteNumber(Troom& room, int32_t index, int32_t number);

// Writes the header bytes 0-12, the telepathic message, every object entry and door word, and every
// sprite entry of `room` at the offsets its load recorded (end markers and the layout byte, which no edit
// changes, are left as they are). Tables the load did not find whole are not written. Meant for records
// that were edited: a room whose table overlaps an edited one without sharing its pointer would write
// its own older bytes back over the edit.
void WriteRoomTables(const Troom& room, TsnesROM& rom);

// One byte of a room's tables at its ROM offset.
struct TableByte {
    int32_t offset = 0;
    uint8_t value = 0;
};
// The bytes WriteRoomTables writes, in the order it writes them (where two fall on one offset, the later
// one is what the image ends up holding).
std::vector<TableByte> RoomTableBytes(const Troom& room);

// The tables several rooms can point at.
enum class SharedTable { Header, Objects, Sprites };

// The other rooms whose pointer to `table` equals room `room`'s, in increasing order.
std::vector<int32_t> RoomsSharing(const GameData& romData, int32_t room, SharedTable table);
// "Room N shares its header with rooms A, B. Change it for all of them?"
std::string SharedTableQuestion(int32_t room, SharedTable table, const std::vector<int32_t>& others);
// "room N shares its objects with rooms A, B"
std::string SharedTableNote(int32_t room, SharedTable table, const std::vector<int32_t>& others);

} // namespace korvu
