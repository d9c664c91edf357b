#pragma once
// One change of what a room holds, besides its layout: a header byte, the telepathic message, an object's
// place, type or bytes, a door, a sprite's place or number, as a value; and the pure functions that make it
// on a room record and say what undoes it. The document (session/ImageDocument.h) applies each to a room's
// draft and keeps the edit that undoes it.
#include "gamedata/RoomContentEdits.h"
#include "gamedata/RoomListEdits.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace korvu {

struct HeaderEdit {
    HeaderField field = HeaderField::Palette;
    int32_t value = 0; // 0-255
    bool operator==(const HeaderEdit&) const = default;
};
struct MessageEdit {
    int32_t value = 0; // 0-65535
    bool operator==(const MessageEdit&) const = default;
};
// Object `index` of list 1-3 to top-left pixel (x, y), multiples of 8 in 0-504.
struct ObjectMove {
    int32_t list = 1, index = 0, x = 0, y = 0;
    bool operator==(const ObjectMove&) const = default;
};
struct ObjectTypeEdit {
    int32_t list = 1, index = 0, type = 0; // type 0-32767
    bool operator==(const ObjectTypeEdit&) const = default;
};
// An object entry's four bytes as they stand: what undoes a move or a type change exactly (a move may
// clear b0's carry bits, which moving back would not set again).
struct ObjectBytesEdit {
    int32_t list = 1, index = 0;
    ObjectEntryBytes bytes;
    bool operator==(const ObjectBytesEdit&) const = default;
};
struct DoorEdit {
    int32_t index = 0, direction = 0, slot = 0, type = 0; // direction 0-3, slot 0-15, type 0-127
    bool operator==(const DoorEdit&) const = default;
};
// Sprite `index` to pixel (x, y), multiples of 16 in 0-496.
struct SpriteMove {
    int32_t index = 0, x = 0, y = 0;
    bool operator==(const SpriteMove&) const = default;
};
struct SpriteNumberEdit {
    int32_t index = 0, number = 0; // 0-255
    bool operator==(const SpriteNumberEdit&) const = default;
};

// Edits that change a list's length (RoomListEdits.h). An Add makes a new entry from its values, checked,
// and puts it at the end of its list (drawn on top); an Insert puts an entry as it stands at `index` (what
// undoes a Remove, a paste, a duplicate, a move earlier or later); a Remove takes entry `index` out.
struct ObjectAdd {
    int32_t list = 1, x = 0, y = 0, type = 0; // as ObjectMove and ObjectTypeEdit check them
    bool operator==(const ObjectAdd&) const = default;
};
struct ObjectInsert {
    int32_t list = 1, index = 0;
    ObjectEntryBytes bytes;
    bool operator==(const ObjectInsert&) const = default;
};
struct ObjectRemove {
    int32_t list = 1, index = 0;
    bool operator==(const ObjectRemove&) const = default;
};
struct DoorAdd {
    int32_t direction = 0, slot = 0, type = 0; // as DoorEdit checks them
    bool operator==(const DoorAdd&) const = default;
};
struct DoorInsert {
    int32_t index = 0;
    uint32_t word = 0;
    bool operator==(const DoorInsert&) const = default;
};
struct DoorRemove {
    int32_t index = 0;
    bool operator==(const DoorRemove&) const = default;
};
struct SpriteAdd {
    int32_t x = 0, y = 0, number = 0; // as SpriteMove and SpriteNumberEdit check them
    bool operator==(const SpriteAdd&) const = default;
};
struct SpriteInsert {
    int32_t index = 0;
    SpriteEntry entry;
    bool operator==(const SpriteInsert&) const = default;
};
struct SpriteRemove {
    int32_t index = 0;
    bool operator==(const SpriteRemove&) const = default;
};

using ContentEdit =
    std::variant<HeaderEdit, MessageEdit, ObjectMove, ObjectTypeEdit, ObjectBytesEdit, DoorEdit, SpriteMove,
                 SpriteNumberEdit, ObjectAdd, ObjectInsert, ObjectRemove, DoorAdd, DoorInsert, DoorRemove,
                 SpriteAdd, SpriteInsert, SpriteRemove>;

// The table several rooms may share that `edit` changes; none for the message, which is the room's own
// entry of the message table.
std::optional<SharedTable> TableOf(const ContentEdit& edit);
// Whether `edit` changes what the room's tiles are drawn with (its palette or blockset).
bool ChangesGraphics(const ContentEdit& edit);
// Whether `edit` changes the length of a list (Save then lays the room's table out anew).
bool ChangesLength(const ContentEdit& edit);

// Makes `edit` on `record` (a new palette reads its palette set from `rom`); when it cannot be made, why
// not, and the record is unchanged.
EditResult ApplyContentEdit(Troom& record, const ContentEdit& edit, const TsnesROM& rom);
// The edit that gives back what `edit` changes in `record` as it stands now (before `edit` is made).
// Meaningful for an edit that can be made.
ContentEdit UndoOf(const Troom& record, const ContentEdit& edit);

// Whether the records hold the same contents: header, palette set, message, objects, doors, sprites.
bool SameContents(const Troom& a, const Troom& b);

} // namespace korvu
