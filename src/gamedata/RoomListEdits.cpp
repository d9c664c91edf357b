/*
 * Inserts and removes entries in a room's object, door and sprite lists, builds new entries from
 * editor values, and encodes the edited lists back into table bytes. An edit runs its checks
 * before it touches the room, so a refusal leaves the lists unchanged and comes back as text in
 * the result. The New functions check only the values they are given; whether an entry would be
 * taken for a list's end marker is tested on insertion. Nothing here writes to the image: the last
 * two functions only read one byte from it and return the encoded table.
 */
#include "gamedata/RoomListEdits.h"

#include "gamedata/EditRefusals.h"
#include "gamedata/LoadWarnings.h"
#include "gamedata/RoomGeometry.h"
#include "rom/SNESROM.h"

#include <cstdio>

namespace korvu {

namespace {

// A field's mask is also its largest value, so these limits follow the bit layout of the door
// word.
constexpr int32_t kDirectionMax = int32_t(DoorWord::kDirectionMask);
constexpr int32_t kSlotMax = int32_t(DoorWord::kSlotMask);
constexpr int32_t kDoorTypeMax = int32_t(DoorWord::kTypeMask);
constexpr int32_t kObjectTypeMax = ObjectEntryBytes::kTypeLimit - 1;
constexpr int32_t kSpriteNumberMax = 0xFF;

// The list number is tested first because it indexes objectBytes below, and ObjectList would
// quietly answer with the third list for a wrong number. orEnd is true for insertion, where an
// index equal to the list's size appends, and false for removal, which needs an existing entry.
std::string ObjectListRefusal(const Troom& room, int32_t list, int32_t index, bool orEnd) {
    if (list < 1 || list > kObjectLists) {
        return "object list " + std::to_string(list) + " does not exist (lists 1-3)";
    }
    if (!room.places.objectDataComplete) {
        return Incomplete("object data", room.places.objectData);
    }
    return PastList("object list " + std::to_string(list), index,
                    int32_t(room.objectBytes[size_t(list - 1)].size()), orEnd);
}

// Two bytes print as five characters and a terminator, which fits the buffer.
std::string Hex2(uint8_t a, uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", a, b);
    return text;
}

template <size_t N> void Append(std::vector<uint8_t>& out, const std::array<uint8_t, N>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

// Keeps the two forms of a list in step: objectBytes holds one stored entry per object, ObjectList
// two numbers for it. Both must change together, or later indices would name different objects in
// each.
EditResult InsertObject(Troom& room, int32_t list, int32_t index, const ObjectEntryBytes& entry) {
    EditResult result = FirstOf({ObjectListRefusal(room, list, index, true)});
    if (!result.Ok()) {
        return result;
    }
    // Which bytes end a list depends on the list, so this can only be tested once the target list
    // is known. Stored, such an entry would cut off the entries after it on the next read.
    if (entry.EndsList(list)) {
        return {"the entry's first bytes " + Hex2(entry.b0, entry.b1) + " would end object list " +
                std::to_string(list)};
    }
    std::vector<ObjectEntryBytes>& entries = room.objectBytes[size_t(list - 1)];
    entries.insert(entries.begin() + index, entry);
    std::vector<int32_t>& values = room.ObjectList(list);
    // Each object takes two values, so entry 3 starts at value 6. The index is widened before it
    // becomes an iterator offset.
    values.insert(values.begin() + 2 * ptrdiff_t(index), {entry.Position(), entry.Type()});
    return result;
}

EditResult RemoveObject(Troom& room, int32_t list, int32_t index) {
    EditResult result = FirstOf({ObjectListRefusal(room, list, index, false)});
    if (!result.Ok()) {
        return result;
    }
    std::vector<ObjectEntryBytes>& entries = room.objectBytes[size_t(list - 1)];
    entries.erase(entries.begin() + index);
    std::vector<int32_t>& values = room.ObjectList(list);
    // Erases the P, T pair as a half-open range: for index 3, values 6 and 7.
    values.erase(values.begin() + 2 * ptrdiff_t(index), values.begin() + 2 * ptrdiff_t(index) + 2);
    return result;
}

EditResult InsertDoor(Troom& room, int32_t index, DoorWord word) {
    EditResult result =
        FirstOf({room.places.objectDataComplete ? "" : Incomplete("object data", room.places.objectData),
                 PastList("the door list", index, int32_t(room.doors.size()), true)});
    if (!result.Ok()) {
        return result;
    }
    // A door word equal to the terminator would hide itself and the doors after it when the table
    // is read again.
    if (word.value == kDoorListEnd) {
        return {"the door word would be FF FF, which ends the door list"};
    }
    room.doors.insert(room.doors.begin() + index, int32_t(word.value));
    return result;
}

EditResult RemoveDoor(Troom& room, int32_t index) {
    EditResult result =
        FirstOf({room.places.objectDataComplete ? "" : Incomplete("object data", room.places.objectData),
                 PastList("the door list", index, int32_t(room.doors.size()), false)});
    // Erasing needs an existing entry, so it happens only after the index has passed with the end
    // position excluded.
    if (result.Ok()) {
        room.doors.erase(room.doors.begin() + index);
    }
    return result;
}

EditResult InsertSprite(Troom& room, int32_t index, const SpriteEntry& entry) {
    EditResult result =
        FirstOf({room.places.spriteDataComplete ? "" : Incomplete("sprite data", room.places.spriteData),
                 PastList("the sprite list", index, int32_t(room.sprites.size()), true)});
    if (!result.Ok()) {
        return result;
    }
    // Reading stops at an entry that starts with 0xFF, so the row byte may not take that value;
    // the other bytes are not restricted here.
    if (entry.row == kSpriteListEnd) {
        return {"the row byte would be 0xFF, which ends the sprite list"};
    }
    room.sprites.insert(room.sprites.begin() + index, entry);
    return result;
}

EditResult RemoveSprite(Troom& room, int32_t index) {
    EditResult result =
        FirstOf({room.places.spriteDataComplete ? "" : Incomplete("sprite data", room.places.spriteData),
                 PastList("the sprite list", index, int32_t(room.sprites.size()), false)});
    if (result.Ok()) {
        room.sprites.erase(room.sprites.begin() + index);
    }
    return result;
}

// On success refusal is left empty; otherwise it holds the reason and nothing is returned. Pixel
// (40, 16) becomes P = 2 * 128 + 10 = 266. The grid check comes first because the division for P
// would drop a remainder in Y.
std::optional<ObjectEntryBytes> NewObject(int32_t x, int32_t y, int32_t type, std::string& refusal) {
    refusal = FirstOf({OffGrid("X", x, kObjectGridPixels), OffGrid("Y", y, kObjectGridPixels),
                       OutOfRange("type", type, kObjectTypeMax)})
                  .refusal;
    return refusal.empty() ? std::optional(ObjectEntryBytes::Of(ObjectPositionAt(x, y), type)) : std::nullopt;
}

// Follows NewObject's contract for refusal. The range checks run before With packs the three
// values into one word.
std::optional<DoorWord> NewDoor(int32_t direction, int32_t slot, int32_t type, std::string& refusal) {
    refusal = FirstOf({OutOfRange("direction", direction, kDirectionMax), OutOfRange("slot", slot, kSlotMax),
                       OutOfRange("door type", type, kDoorTypeMax)})
                  .refusal;
    return refusal.empty() ? std::optional(DoorWord{}.With(direction, slot, type)) : std::nullopt;
}

// Takes room pixels and stores steps of 16, so (32, 48) becomes column step 2 and row step 3. The
// number check also makes the narrowing to one byte lossless.
std::optional<SpriteEntry> NewSprite(int32_t x, int32_t y, int32_t number, std::string& refusal) {
    refusal = FirstOf({OffGrid("X", x, kSpriteStepPixels), OffGrid("Y", y, kSpriteStepPixels),
                       OutOfRange("sprite number", number, kSpriteNumberMax)})
                  .refusal;
    return refusal.empty() ? std::optional(SpriteEntry{uint8_t(number), 0, 0}.AtStep(x / kSpriteStepPixels,
                                                                                     y / kSpriteStepPixels))
                           : std::nullopt;
}

// Encodes objects from their stored bytes, not from the P, T pairs, so bits the pairs do not carry
// survive, and a change made to the pairs alone would not be saved. The layout byte is read again
// from the image at the place the room was loaded from, so that place must exist.
std::vector<uint8_t> ObjectTableBytes(const Troom& room, const TsnesROM& rom) {
    ObjectData data;
    data.layoutByte = rom.ReadByte(room.places.objectData);
    data.lists = room.objectBytes;
    for (const int32_t word : room.doors) {
        data.doors.push_back(DoorWord{uint32_t(word)});
    }
    return EncodeObjectData(data);
}

// The byte before the first sprite is skipped on loading and not kept in the room, so it is
// fetched from the image again to be carried over unchanged.
std::vector<uint8_t> SpriteTableBytes(const Troom& room, const TsnesROM& rom) {
    return EncodeSpriteData(SpriteData{rom.ReadByte(room.places.spriteData), room.sprites});
}

} // namespace korvu
