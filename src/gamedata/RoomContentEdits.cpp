/*
 * Changes single values in a loaded room record and turns the record back into image bytes. An
 * edit runs its checks first and touches the record only once they have all passed, so a refusal
 * leaves the room as it was. Entries are replaced in place and none are added or removed, which is
 * why the offsets recorded at load stay good for writing. Object entries live twice in the record,
 * as raw bytes and as decoded numbers, and both are updated together. The image changes only when
 * WriteRoomTables is called afterwards; the remaining functions report doubtful header values and
 * rooms that point at the same table.
 */
#include "gamedata/RoomContentEdits.h"

#include "gamedata/EditRefusals.h"
#include "gamedata/GameData.h"
#include "gamedata/ImageTables.h"
#include "gamedata/LoadWarnings.h"
#include "gamedata/RoomGeometry.h"
#include "gamedata/door.h"
#include "rom/RomOffsets.h"

#include <array>
#include <span>

namespace korvu {

namespace {

using namespace offsets;

constexpr int32_t kByteMax = 0xFF;
constexpr int32_t kWordMax = 0xFFFF;
constexpr int32_t kPaletteSetBytes = 4; // one palette set, selected by header byte 1
constexpr int32_t kPaletteSetShift = 1; // palette-set byte 0 >> 1 is the room's dungeon palette
// The door limits are the field masks themselves, so a value that passes the range check fits its
// bits: direction up to 3, slot up to 15, type up to 127.
constexpr int32_t kDirectionMax = int32_t(DoorWord::kDirectionMask);
constexpr int32_t kSlotMax = int32_t(DoorWord::kSlotMask);
constexpr int32_t kDoorTypeMax = int32_t(DoorWord::kTypeMask);
constexpr int32_t kObjectTypeMax = ObjectEntryBytes::kTypeLimit - 1;

struct HeaderFieldInfo {
    HeaderField field;
    std::string_view name;
    size_t byte;
};
// Rows must stand in the order of the HeaderField enumerators, because Info uses the enumerator's
// value as the index. A new field needs its row at the matching place and a larger array size.
constexpr std::array<HeaderFieldInfo, 8> kHeaderFields{{
    {HeaderField::Palette, "palette", kHeaderPaletteByte},
    {HeaderField::Blockset, "blockset", kHeaderBlocksetByte},
    {HeaderField::Tag1, "tag1", kHeaderTag1Byte},
    {HeaderField::Tag2, "tag2", kHeaderTag2Byte},
    {HeaderField::HW, "hw", kHeaderHWByte},
    {HeaderField::Stair1, "stair1", kHeaderStair1Byte},
    {HeaderField::Stair2, "stair2", kHeaderStair2Byte},
    {HeaderField::ST3DL, "st3dl", kHeaderST3DLByte},
}};

const HeaderFieldInfo& Info(HeaderField field) {
    return kHeaderFields[size_t(field)];
}

// Checks the list number and index; "" when entry `index` of object list `list` may be edited.
std::string ObjectEntryRefusal(const Troom& room, int32_t list, int32_t index) {
    // The list number has to be checked before anything else here, since the last check indexes
    // objectBytes with list - 1.
    if (list < 1 || list > kObjectLists) {
        return "object list " + std::to_string(list) + " does not exist (lists 1-3)";
    }
    // An object table that was not found whole is skipped by RoomTableBytes, so an edit to it
    // could not reach the image.
    if (!room.places.objectDataComplete) {
        return Incomplete("object data", room.places.objectData);
    }
    return PastList("object list " + std::to_string(list), index,
                    int32_t(room.objectBytes[size_t(list - 1)].size()));
}

// The stored entry changed: the record's P and T follow it.
void StoreObject(Troom& room, int32_t list, int32_t index, const ObjectEntryBytes& bytes) {
    room.objectBytes[size_t(list - 1)][size_t(index)] = bytes;
    // The decoded list is flat, two numbers for an entry: entry 3 has its P at 6 and its T at 7.
    // Drawing on the new bytes for both keeps them equal to what a reload would decode.
    std::vector<int32_t>& values = room.ObjectList(list);
    values[size_t(2 * index)] = bytes.Position();
    values[size_t(2 * index + 1)] = bytes.Type();
}

// Image offset of the first entry of object list 1-3, or of the door list as list 4.
int32_t ListStart(const Troom& room, int32_t list) {
    // Lists lie one behind the other, so a start depends on the entry counts of the lists before
    // it. This matches the image only while those counts are the ones that were loaded.
    return room.places.objectData + ObjectListStart(room.ObjectEntryCounts(), list);
}

int32_t TablePointer(const Troom& room, SharedTable table) {
    switch (table) {
    case SharedTable::Header:
        return room.places.header;
    case SharedTable::Objects:
        return room.places.objectData;
    case SharedTable::Sprites:
        return room.places.spriteData;
    }
    // Reached only for a value outside the enumerators; RoomsSharing treats a negative pointer as
    // no table.
    return -1;
}

std::string_view TableName(SharedTable table) {
    switch (table) {
    case SharedTable::Header:
        return "header";
    case SharedTable::Objects:
        return "objects";
    case SharedTable::Sprites:
        return "sprites";
    }
    return {};
}

// "room N shares its header with rooms A, B" (with one other room: "with room A").
std::string SharesWith(int32_t room, SharedTable table, const std::vector<int32_t>& others) {
    // Expects at least one other room; with none the text would stop after "with rooms ".
    std::string text = "room " + std::to_string(room) + " shares its " + std::string(TableName(table)) +
                       (others.size() == 1 ? " with room " : " with rooms ");
    for (size_t i = 0; i < others.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(others[i]);
    }
    return text;
}

} // namespace

std::string_view HeaderFieldName(HeaderField field) {
    return Info(field).name;
}

std::optional<HeaderField> HeaderFieldNamed(std::string_view name) {
    // The match is exact, so "Palette" with a capital finds nothing.
    for (const HeaderFieldInfo& info : kHeaderFields) {
        if (info.name == name) {
            return info.field;
        }
    }
    return std::nullopt;
}

int32_t HeaderFieldByte(HeaderField field) {
    return int32_t(Info(field).byte);
}

std::string HeaderValueWarning(const TsnesROM& rom, int32_t room, int32_t headerOffset, HeaderField field,
                               int32_t value) {
    if (value < 0 || value > kByteMax) {
        return {};
    }
    // Only the blockset and palette bytes select something whose range is checked here; the other
    // fields take any byte without a warning.
    if (field == HeaderField::Blockset && value >= kBlocksetCount) {
        return RoomPrefix(room) + "header at " + HexOffset(headerOffset) + " names room blockset " +
               std::to_string(value) + " (blocksets 0-" + std::to_string(kBlocksetCount - 1) + ")";
    }
    if (field != HeaderField::Palette) {
        return {};
    }
    // Sets are four bytes apart, so value 5 names the set 20 bytes into the table.
    const int32_t set = PaletteSetTableOffset(rom) + kPaletteSetBytes * value;
    // Worded only when there is something to say: the load asks this of every room, and most have nothing.
    const auto setAt = [&] { return RoomPrefix(room) + "palette set at " + HexOffset(set); };
    // The span is empty unless all four bytes lie inside the image, so a set that is cut off is
    // reported even when its first byte could be read.
    const std::span<const uint8_t> bytes = rom.Bytes(set, kPaletteSetBytes);
    if (bytes.empty()) {
        return setAt() + " runs past the end of the image";
    }
    // The low bit is dropped: a first byte of 0x3C or 0x3D gives palette 30, which is past the
    // last one, 20.
    const int32_t palette = bytes[0] >> kPaletteSetShift;
    if (palette >= kDungeonPaletteCount) {
        return setAt() + " selects dungeon palette " + std::to_string(palette) + " (palettes 0-" +
               std::to_string(kDungeonPaletteCount - 1) + ")";
    }
    return {};
}

EditResult SetHeaderField(Troom& room, HeaderField field, int32_t value, const TsnesROM& rom) {
    // The range check has to come before the cast below, where 256 would wrap to 0. A value that
    // fits a byte but names a missing blockset or palette is accepted; HeaderValueWarning is the
    // separate test for that.
    EditResult result = FirstOf({OutOfRange(HeaderFieldName(field), value, kByteMax),
                                 room.places.headerComplete ? "" : Incomplete("header", room.places.header)});
    if (!result.Ok()) {
        return result;
    }
    room.header[size_t(HeaderFieldByte(field))] = uint8_t(value);
    // The record keeps its own copy of the palette set, which would still hold the old set's bytes
    // if only the header byte changed.
    if (field == HeaderField::Palette) { // the palette set the load reads through byte 1
        room.ReadPaletteSet(rom, PaletteSetTableOffset(rom) + kPaletteSetBytes * value);
    }
    return result;
}

EditResult SetTelepathicMessage(Troom& room, int32_t value) {
    EditResult result =
        FirstOf({OutOfRange("message", value, kWordMax),
                 room.places.telepathicMessage < 0 ? "the image has no telepathic message table" : "",
                 room.places.telepathicMessageComplete
                     ? ""
                     : "the room's telepathic message at " + HexOffset(room.places.telepathicMessage) +
                           " lies past the image's end"});
    if (result.Ok()) {
        room.SetTelepathicMessage(value);
    }
    return result;
}

// P' = (Y / 8) x 128 + X / 4, stored from the entry's previous bytes (ObjectEntryBytes::AtPosition): the
// rows b0 carried stay carried when P' still has them to carry, else none are.
EditResult MoveObject(Troom& room, int32_t list, int32_t index, int32_t x, int32_t y) {
    EditResult result = FirstOf({ObjectEntryRefusal(room, list, index), OffGrid("X", x, kObjectGridPixels),
                                 OffGrid("Y", y, kObjectGridPixels)});
    if (!result.Ok()) {
        return result;
    }
    // For example (40, 16) gives 2 x 128 + 10 = 266. The largest position on the grid, (504, 504),
    // gives 8190, far below the 33120 and 33150 that spell end markers, so no marker check is
    // needed as it is for doors and sprites.
    StoreObject(room, list, index,
                room.objectBytes[size_t(list - 1)][size_t(index)].AtPosition(ObjectPositionAt(x, y)));
    return result;
}

// b2 + 256 x b3 = 2T' + (b2 & 1): the bit the read drops is kept (ObjectEntryBytes::WithType).
EditResult SetObjectType(Troom& room, int32_t list, int32_t index, int32_t type) {
    EditResult result =
        FirstOf({ObjectEntryRefusal(room, list, index), OutOfRange("type", type, kObjectTypeMax)});
    if (!result.Ok()) {
        return result;
    }
    // With type 5 and a dropped bit of 1, the stored word is 11, so b2 becomes 0x0B and b3 becomes
    // 0. The position bytes are not affected.
    StoreObject(room, list, index, room.objectBytes[size_t(list - 1)][size_t(index)].WithType(type));
    return result;
}

EditResult SetObjectBytes(Troom& room, int32_t list, int32_t index, const ObjectEntryBytes& bytes) {
    // Only the list and index are checked. The bytes should come from an entry of the same list,
    // so that they do not spell its end marker.
    EditResult result = FirstOf({ObjectEntryRefusal(room, list, index)});
    if (result.Ok()) {
        StoreObject(room, list, index, bytes);
    }
    return result;
}

EditResult SetDoor(Troom& room, int32_t index, int32_t direction, int32_t slot, int32_t type) {
    EditResult result =
        FirstOf({room.places.objectDataComplete ? "" : Incomplete("object data", room.places.objectData),
                 PastList("the door list", index, int32_t(room.doors.size())),
                 OutOfRange("direction", direction, kDirectionMax), OutOfRange("slot", slot, kSlotMax),
                 OutOfRange("door type", type, kDoorTypeMax)});
    if (!result.Ok()) {
        return result;
    }
    // Built from the old word so that bits outside the three fields survive the edit.
    const DoorWord word = DoorWord{uint32_t(room.doors[size_t(index)])}.With(direction, slot, type);
    // This needs every bit set: direction 3, slot 15 and type 127, on a word whose other bits were
    // already ones. Stored, it would make the next load drop this door and those after it.
    if (word.value == kDoorListEnd) {
        return {"the door word would be FF FF, which ends the door list"};
    }
    room.doors[size_t(index)] = int32_t(word.value);
    return result;
}

// The low five bits of the column and row bytes take the new place; their top three bits stay.
EditResult MoveSprite(Troom& room, int32_t index, int32_t x, int32_t y) {
    EditResult result =
        FirstOf({room.places.spriteDataComplete ? "" : Incomplete("sprite data", room.places.spriteData),
                 PastList("the sprite list", index, int32_t(room.sprites.size())),
                 OffGrid("X", x, kSpriteStepPixels), OffGrid("Y", y, kSpriteStepPixels)});
    if (!result.Ok()) {
        return result;
    }
    // Pixels become steps of 16, so x = 80 is column step 5.
    const SpriteEntry moved =
        room.sprites[size_t(index)].AtStep(x / kSpriteStepPixels, y / kSpriteStepPixels);
    // Happens only for y = 496, step 31, when the row byte's top three bits are all set. A column
    // byte of 0xFF does no harm, as the read looks for the end marker in the row byte alone.
    if (moved.row == kSpriteListEnd) {
        return {"the row byte would be 0xFF, which ends the sprite list"};
    }
    room.sprites[size_t(index)] = moved;
    return result;
}

EditResult SetSpriteNumber(Troom& room, int32_t index, int32_t number) {
    EditResult result =
        FirstOf({room.places.spriteDataComplete ? "" : Incomplete("sprite data", room.places.spriteData),
                 PastList("the sprite list", index, int32_t(room.sprites.size())),
                 OutOfRange("sprite number", number, kByteMax)});
    if (result.Ok()) {
        // Any byte will do as a number, because the end of the list is told by the row byte.
        room.sprites[size_t(index)].number = uint8_t(number);
    }
    return result;
}

std::vector<TableByte> RoomTableBytes(const Troom& room) {
    std::vector<TableByte> bytes;
    // Takes the offset by value and counts it up, so a caller that adds several entries must
    // advance its own position.
    const auto add = [&bytes](int32_t at, std::span<const uint8_t> values) {
        for (const uint8_t value : values) {
            bytes.push_back(TableByte{at++, value});
        }
    };
    const RoomTablePlaces& places = room.places;
    if (places.headerComplete) {
        add(places.header, EncodeHeader(room.header));
    }
    if (places.telepathicMessageComplete) {
        const int32_t message = room.GetTelepathicMessage();
        // Low byte first: message 0x0123 is stored as 23 01.
        add(places.telepathicMessage, std::array{uint8_t(message & 0xFF), uint8_t(message >> 8)});
    }
    if (places.objectDataComplete) {
        for (int32_t list = 1; list <= kObjectLists; ++list) {
            // The start is computed afresh for each list, which steps over the end marker between
            // lists without emitting it.
            int32_t at = ListStart(room, list);
            for (const ObjectEntryBytes& entry : room.objectBytes[size_t(list - 1)]) {
                add(at, entry.Encode());
                at += ObjectEntryBytes::kBytes;
            }
        }
        // One past the last object list stands for the door list, see ListStart.
        int32_t at = ListStart(room, kObjectLists + 1);
        for (const int32_t word : room.doors) {
            add(at, EncodeDoorWord(DoorWord{uint32_t(word)}));
            at += kDoorWordBytes;
        }
    }
    if (places.spriteDataComplete) {
        for (size_t i = 0; i < room.sprites.size(); ++i) {
            // SpriteEntryStart leaves out the byte in front of the first entry, which the load
            // skips and the record does not hold.
            add(places.spriteData + SpriteEntryStart(int32_t(i)), room.sprites[i].Encode());
        }
    }
    return bytes;
}

void WriteRoomTables(const Troom& room, TsnesROM& rom) {
    // Going through RoomTableBytes keeps the order of writes the same as the listed order, which
    // decides the result where two tables overlap.
    for (const TableByte& byte : RoomTableBytes(room)) {
        rom.WriteByte(byte.offset, byte.value);
    }
}

std::vector<int32_t> RoomsSharing(const GameData& romData, int32_t room, SharedTable table) {
    std::vector<int32_t> others;
    if (room < 0 || room >= int32_t(romData.rooms.size())) {
        return others;
    }
    const int32_t pointer = TablePointer(romData.rooms[size_t(room)], table);
    // Without this, rooms that lack the table would count as sharing it, since their negative
    // pointers can be equal.
    if (pointer < 0) {
        return others;
    }
    for (int32_t r = 0; r < int32_t(romData.rooms.size()); ++r) {
        // Only equal pointers count; a table that merely overlaps this one from another start is
        // not reported.
        if (r != room && TablePointer(romData.rooms[size_t(r)], table) == pointer) {
            others.push_back(r);
        }
    }
    return others;
}

std::string SharedTableQuestion(int32_t room, SharedTable table, const std::vector<int32_t>& others) {
    std::string text = SharesWith(room, table, others) + ". Change it for all of them?";
    // Safe to index, because SharesWith begins its text with "room".
    text[0] = 'R'; // a sentence of its own
    return text;
}

std::string SharedTableNote(int32_t room, SharedTable table, const std::vector<int32_t>& others) {
    return SharesWith(room, table, others);
}

} // namespace korvu
