#pragma once
// Edits that change a list's length: an object, door or sprite added at a place in its list or removed
// from it. Like the edits that keep the length (RoomContentEdits.h), each checks its values first and,
// when it cannot be made, says why and changes nothing; when it is made, the record holds what a reload of
// the table, written anew through its codec, gives. An entry whose bytes would read as its list's end
// marker is refused: it would cut the list short.
//
// The record does not keep the bytes the read skips (the object data's layout byte, the sprite data's
// first byte): TableBytesOf reads them from the image, where the table lies now, to lay the table out
// anew.
#include "gamedata/RoomContentEdits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvu {

// The entry added at `index` (0 to the list's length; the length appends it, and later entries are drawn
// on top) of object list 1-3, the door list, the sprite list.
EditResult InsertObject(Troom& room, int32_t list, int32_t index, const ObjectEntryBytes& entry);
EditResult InsertDoor(Troom& room, int32_t index, DoorWord word);
EditResult InsertSprite(Troom& room, int32_t index, const SpriteEntry& entry);
// The entry at `index` removed.
EditResult RemoveObject(Troom& room, int32_t list, int32_t index);
EditResult RemoveDoor(Troom& room, int32_t index);
EditResult RemoveSprite(Troom& room, int32_t index);

// New entries as the editor makes them: an object of `type` with its top-left at pixel (x, y) (multiples
// of 8 in 0-504), a door of a wall direction (0-3), slot (0-15) and type (0-127), a sprite of `number`
// at pixel (x, y) (multiples of 16 in 0-496). The bits nothing reads are zero. On a bad value nullopt and
// `refusal` says why.
std::optional<ObjectEntryBytes> NewObject(int32_t x, int32_t y, int32_t type, std::string& refusal);
std::optional<DoorWord> NewDoor(int32_t direction, int32_t slot, int32_t type, std::string& refusal);
std::optional<SpriteEntry> NewSprite(int32_t x, int32_t y, int32_t number, std::string& refusal);

// The bytes of a room's object data or sprite data as `room` holds them, end markers included; the byte
// the read skips comes from the table where `rom` holds it now (the record's places).
std::vector<uint8_t> ObjectTableBytes(const Troom& room, const TsnesROM& rom);
std::vector<uint8_t> SpriteTableBytes(const Troom& room, const TsnesROM& rom);

} // namespace korvu
