#pragma once
// The edits of the image document and what each changed. Every change of the document is one of these
// values, applied by ImageDocument::Apply: painting, stamps, fill, Copy Room and undo name a room and the
// quadrants they store; content edits name a room and a ContentEdit; Apply Patch replaces the image's
// bytes. Apply answers with the edit that undoes it and a ChangeSet, from which every view redraws what
// changed and nothing else.
#include "gamedata/ContentEdit.h"
#include "gamedata/RoomGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korvu {

// Tiles stored into the work layout of `room`, in order.
struct LayoutEdit {
    int32_t room = 0;
    std::vector<QuadrantEdit> quadrants;
};

// One change of what `room` holds (header, message, an object, a door, a sprite). A table the room shares
// with others changes for all of them, as it will in the saved image.
struct RoomContentEdit {
    int32_t room = 0;
    ContentEdit edit;
};

// The image's bytes replaced whole (Apply Patch, and its undo): every table is loaded again from them.
struct ImageBytesEdit {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

// "Only this room": `room` takes its own copy of a table it shares with other rooms. From then on an edit
// of the room changes its copy alone, and the other rooms' edits leave it; Save puts the copy in free space
// of the table's kind (as it places a list that moves) and points the room at it. `own` false gives the
// room the shared table again (what undoes it).
struct OwnTableEdit {
    int32_t room = 0;
    SharedTable table = SharedTable::Header;
    bool own = true;
};

// Whether `room` is on the pits-hurt list (a 16-bit length and a pointer to a list of 16-bit room
// numbers): a room put on it is added at the list's end, one taken off leaves it. Save lays the list out
// anew (in place when it fits, else in free space anywhere).
struct PitsHurtEdit {
    int32_t room = 0;
    bool on = true;
};

using DocumentEdit = std::variant<LayoutEdit, RoomContentEdit, ImageBytesEdit, OwnTableEdit, PitsHurtEdit>;

// The parts of a room an edit changed (bits of RoomChange::parts).
inline constexpr uint32_t kLayoutPart = 1;   // quadrants of the work layout (listed in `quadrants`)
inline constexpr uint32_t kHeaderPart = 2;   // header bytes and the palette set
inline constexpr uint32_t kMessagePart = 4;  // the telepathic message
inline constexpr uint32_t kObjectsPart = 8;  // an object entry
inline constexpr uint32_t kDoorsPart = 16;   // a door word
inline constexpr uint32_t kSpritesPart = 32; // a sprite entry
inline constexpr uint32_t kGraphicsPart =
    64; // the palette or blockset: the room's graphics are composed again
inline constexpr uint32_t kContentParts =
    kHeaderPart | kMessagePart | kObjectsPart | kDoorsPart | kSpritesPart;

// What one edit changed in one room.
struct RoomChange {
    int32_t room = 0;
    uint32_t parts = 0;                 // k*Part bits
    std::vector<QuadrantRef> quadrants; // the quadrants stored, with kLayoutPart
};

// What an edit (or a step of the history) changed in the document.
struct ChangeSet {
    std::vector<RoomChange> rooms; // each room once, in the order first changed
    bool imageReplaced = false;    // every table was loaded anew: every room may look different
    bool saved = false;            // a Save ran: what is unwritten may have changed

    bool Empty() const { return rooms.empty() && !imageReplaced && !saved; }
    // The change of `room`, or null when the edit did not change it.
    const RoomChange* Room(int32_t room) const;
    // `parts` (and `quadrants`) added to the change of `room`.
    void Add(int32_t room, uint32_t parts, const std::vector<QuadrantRef>& quadrants = {});
    // Everything `later` changed added to this.
    void Merge(const ChangeSet& later);
};

// What ImageDocument::Apply did: refused (why, and nothing changed), or made; `undo` gives the old state
// back, none when the document already held what the edit asks for.
struct Applied {
    std::string refusal;
    std::optional<DocumentEdit> undo;
    ChangeSet changed;
    bool Ok() const { return refusal.empty(); }
};

// The room an edit names; -1 for one of the whole image.
int32_t RoomOf(const DocumentEdit& edit);
// Memory an edit holds, for the history's bound.
size_t BytesOf(const DocumentEdit& edit);

} // namespace korvu
