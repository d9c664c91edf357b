/*
 * Dispatches an edit value to the room function that carries it out, and derives facts about it:
 * the shared table it touches, whether it affects graphics or list lengths, and the edit that
 * reverses it. UndoOf reads the old values from the record, so it has to run before
 * ApplyContentEdit makes the edit. Both visit the variant with one handler per edit type, so a new
 * type without a handler there does not compile.
 */
#include "gamedata/ContentEdit.h"

#include "gamedata/RoomGeometry.h"
#include "gamedata/door.h"

namespace korvu {

namespace {

// Merges several lambdas into one callable whose overloads are chosen by argument type, which lets
// std::visit pick a handler for each alternative of the variant.
template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
// Deduces the base types from the lambdas passed in braces, since their types cannot be written
// out.
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

// Finds an entry by list number, counted from 1, and index, counted from 0; null when either is
// out of range. The pointer goes into the record's own vector, so it must not be kept across a
// change to that list.
const ObjectEntryBytes* ObjectEntry(const Troom& record, int32_t list, int32_t index) {
    if (list < 1 || list > int32_t(record.objectBytes.size())) {
        return nullptr;
    }
    const std::vector<ObjectEntryBytes>& entries = record.objectBytes[size_t(list - 1)];
    return index >= 0 && index < int32_t(entries.size()) ? &entries[size_t(index)] : nullptr;
}

} // namespace

// The typed handlers win over the generic one at the end, which takes the object and door edits. A
// new edit type that touches another table needs its own handler here, or it silently counts as
// Objects.
std::optional<SharedTable> TableOf(const ContentEdit& edit) {
    return std::visit(
        Overloaded{[](const HeaderEdit&) -> std::optional<SharedTable> { return SharedTable::Header; },
                   [](const MessageEdit&) -> std::optional<SharedTable> { return std::nullopt; },
                   [](const SpriteMove&) -> std::optional<SharedTable> { return SharedTable::Sprites; },
                   [](const SpriteNumberEdit&) -> std::optional<SharedTable> { return SharedTable::Sprites; },
                   [](const SpriteAdd&) -> std::optional<SharedTable> { return SharedTable::Sprites; },
                   [](const SpriteInsert&) -> std::optional<SharedTable> { return SharedTable::Sprites; },
                   [](const SpriteRemove&) -> std::optional<SharedTable> { return SharedTable::Sprites; },
                   // Objects and doors both lie in the room's object data.
                   [](const auto&) -> std::optional<SharedTable> { return SharedTable::Objects; }},
        edit);
}

// Other header fields give false, as does an edit of another type, for which get_if returns null.
bool ChangesGraphics(const ContentEdit& edit) {
    const HeaderEdit* header = std::get_if<HeaderEdit>(&edit);
    return header != nullptr &&
           (header->field == HeaderField::Palette || header->field == HeaderField::Blockset);
}

// The types not listed overwrite values in place. This is a plain list, so a new type that adds or
// removes entries must be named here; the compiler will not ask for it.
bool ChangesLength(const ContentEdit& edit) {
    return std::holds_alternative<ObjectAdd>(edit) || std::holds_alternative<ObjectInsert>(edit) ||
           std::holds_alternative<ObjectRemove>(edit) || std::holds_alternative<DoorAdd>(edit) ||
           std::holds_alternative<DoorInsert>(edit) || std::holds_alternative<DoorRemove>(edit) ||
           std::holds_alternative<SpriteAdd>(edit) || std::holds_alternative<SpriteInsert>(edit) ||
           std::holds_alternative<SpriteRemove>(edit);
}

EditResult ApplyContentEdit(Troom& record, const ContentEdit& edit, const TsnesROM& rom) {
    // Gives the index one past the last entry, where an added object goes. A bad list number gives
    // 0 instead of reading outside the array, and is still passed on to InsertObject.
    const auto listLength = [&record](int32_t list) {
        return list >= 1 && list <= kObjectLists ? int32_t(record.objectBytes[size_t(list - 1)].size()) : 0;
    };
    return std::visit(
        Overloaded{[&](const HeaderEdit& e) { return SetHeaderField(record, e.field, e.value, rom); },
                   [&](const MessageEdit& e) { return SetTelepathicMessage(record, e.value); },
                   [&](const ObjectMove& e) { return MoveObject(record, e.list, e.index, e.x, e.y); },
                   [&](const ObjectTypeEdit& e) { return SetObjectType(record, e.list, e.index, e.type); },
                   [&](const ObjectBytesEdit& e) { return SetObjectBytes(record, e.list, e.index, e.bytes); },
                   [&](const DoorEdit& e) { return SetDoor(record, e.index, e.direction, e.slot, e.type); },
                   [&](const SpriteMove& e) { return MoveSprite(record, e.index, e.x, e.y); },
                   [&](const SpriteNumberEdit& e) { return SetSpriteNumber(record, e.index, e.number); },
                   [&](const ObjectAdd& e) {
                       // The entry is built and checked before the record is touched; if NewObject
                       // gives none, its refusal text becomes the result.
                       std::string refusal;
                       const std::optional<ObjectEntryBytes> made = NewObject(e.x, e.y, e.type, refusal);
                       return made ? InsertObject(record, e.list, listLength(e.list), *made)
                                   : EditResult{refusal};
                   },
                   [&](const ObjectInsert& e) { return InsertObject(record, e.list, e.index, e.bytes); },
                   [&](const ObjectRemove& e) { return RemoveObject(record, e.list, e.index); },
                   [&](const DoorAdd& e) {
                       std::string refusal;
                       const std::optional<DoorWord> made = NewDoor(e.direction, e.slot, e.type, refusal);
                       // The current size as index appends the door after the existing ones.
                       return made ? InsertDoor(record, int32_t(record.doors.size()), *made)
                                   : EditResult{refusal};
                   },
                   [&](const DoorInsert& e) { return InsertDoor(record, e.index, DoorWord{e.word}); },
                   [&](const DoorRemove& e) { return RemoveDoor(record, e.index); },
                   [&](const SpriteAdd& e) {
                       std::string refusal;
                       const std::optional<SpriteEntry> made = NewSprite(e.x, e.y, e.number, refusal);
                       return made ? InsertSprite(record, int32_t(record.sprites.size()), *made)
                                   : EditResult{refusal};
                   },
                   [&](const SpriteInsert& e) { return InsertSprite(record, e.index, e.entry); },
                   [&](const SpriteRemove& e) { return RemoveSprite(record, e.index); }},
        edit);
}

ContentEdit UndoOf(const Troom& record, const ContentEdit& edit) {
    // Move, type change and byte change share this undo, which puts back the whole entry. An index
    // outside the list yields a default entry, so that asking for the undo of an impossible edit
    // never reads out of bounds.
    const auto objectBytes = [&record](int32_t list, int32_t index) -> ContentEdit {
        const ObjectEntryBytes* entry = ObjectEntry(record, list, index);
        return ObjectBytesEdit{list, index, entry != nullptr ? *entry : ObjectEntryBytes{}};
    };
    const auto sprite = [&record](int32_t index) {
        return index >= 0 && index < int32_t(record.sprites.size()) ? record.sprites[size_t(index)]
                                                                    : SpriteEntry{};
    };
    return std::visit(
        Overloaded{
            [&](const HeaderEdit& e) -> ContentEdit {
                // The old value is the header byte that holds this field, read before it is
                // overwritten.
                return HeaderEdit{e.field, record.header[size_t(HeaderFieldByte(e.field))]};
            },
            [&](const MessageEdit&) -> ContentEdit { return MessageEdit{record.GetTelepathicMessage()}; },
            [&](const ObjectMove& e) { return objectBytes(e.list, e.index); },
            [&](const ObjectTypeEdit& e) { return objectBytes(e.list, e.index); },
            [&](const ObjectBytesEdit& e) { return objectBytes(e.list, e.index); },
            [&](const DoorEdit& e) -> ContentEdit {
                // The door edit keeps the word's other bits, so its three fields as they were restore it.
                const bool inList = e.index >= 0 && e.index < int32_t(record.doors.size());
                const DoorWord word{inList ? uint32_t(record.doors[size_t(e.index)]) : 0u};
                return DoorEdit{e.index, word.Direction(), word.Slot(), word.Type()};
            },
            [&](const SpriteMove& e) -> ContentEdit {
                // Goes back through pixels because SpriteMove takes pixels, not the entry's stored
                // form.
                const SpritePixel old = SpritePixelOf(sprite(e.index));
                return SpriteMove{e.index, old.x, old.y};
            },
            [&](const SpriteNumberEdit& e) -> ContentEdit {
                return SpriteNumberEdit{e.index, sprite(e.index).number};
            },
            // An added entry goes at the end: removing the entry there undoes it.
            [&](const ObjectAdd& e) -> ContentEdit {
                // With three entries in the list, the new one will get index 3, which is the size
                // now. Taken after the add, the size would be 4 and point past it.
                const bool list = e.list >= 1 && e.list <= kObjectLists;
                return ObjectRemove{e.list,
                                    list ? int32_t(record.objectBytes[size_t(e.list - 1)].size()) : 0};
            },
            [&](const ObjectInsert& e) -> ContentEdit {
                return ObjectRemove{e.list, e.index};
            },
            [&](const ObjectRemove& e) -> ContentEdit {
                // The bytes are copied into the undo edit, since the entry will be gone from the
                // record once the removal is made.
                const ObjectEntryBytes* entry = ObjectEntry(record, e.list, e.index);
                return ObjectInsert{e.list, e.index, entry != nullptr ? *entry : ObjectEntryBytes{}};
            },
            [&](const DoorAdd&) -> ContentEdit { return DoorRemove{int32_t(record.doors.size())}; },
            [&](const DoorInsert& e) -> ContentEdit { return DoorRemove{e.index}; },
            [&](const DoorRemove& e) -> ContentEdit {
                const bool inList = e.index >= 0 && e.index < int32_t(record.doors.size());
                // Keeps the whole door word, so bits besides direction, slot and type come back
                // too.
                return DoorInsert{e.index, inList ? uint32_t(record.doors[size_t(e.index)]) : 0u};
            },
            [&](const SpriteAdd&) -> ContentEdit { return SpriteRemove{int32_t(record.sprites.size())}; },
            [&](const SpriteInsert& e) -> ContentEdit { return SpriteRemove{e.index}; },
            [&](const SpriteRemove& e) -> ContentEdit {
                return SpriteInsert{e.index, sprite(e.index)};
            }},
        edit);
}

// Object entries are compared in order, so the same objects in a different order count as a
// difference.
bool SameContents(const Troom& a, const Troom& b) {
    return a.header == b.header && a.paletteSet == b.paletteSet &&
           a.GetTelepathicMessage() == b.GetTelepathicMessage() && a.objectBytes == b.objectBytes &&
           a.doors == b.doors && a.sprites == b.sprites;
}

} // namespace korvu
