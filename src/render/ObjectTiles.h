#pragma once
// The room objects the editor can show: for each object type 0-23 a fixed entry of 16 words that places up
// to 16 tile words on a 32x32 area. Word j lies at (ObjectWordDx(j), ObjectWordDy(j)) from the object's
// top-left corner, so words 0-3 fill the top-left 16x16 quarter in 16x16-tile order, 4-7 the top-right,
// 8-11 the bottom-left and 12-15 the bottom-right. A word of -1 ends the entry, 0 leaves its place empty,
// anything else is a tile word (bit 13, set in some of them, is ignored by drawing).
#include "gamedata/RoomGeometry.h"
#include "render/TileBlit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvu {

inline constexpr int32_t kObjectTypeCount = 24;  // types with an entry
inline constexpr int32_t kObjectEntryWords = 16; // words per entry
inline constexpr int32_t kObjectEntryEnd = -1;   // no later word of the entry is read
inline constexpr int32_t kObjectEntrySkip = 0;   // nothing at this word's place

using ObjectEntry = std::array<int32_t, kObjectEntryWords>;

extern const std::array<ObjectEntry, kObjectTypeCount> objectTiles;

// What every type of 24 and up (and any negative type) draws. It places no tile word: the tiles an object
// shows come from the room's sheet slots, and no tile word is sure to be visible in every room. Instead the
// room view outlines the object's top-left 16x16 area in yellow (DrawObjectList), so an object the editor
// does not know still shows where it stands.
extern const ObjectEntry unknownObjectEntry;

// The entry of `type`: objectTiles for 0-23, the substitute for any other.
const ObjectEntry& ObjectEntryFor(int32_t type);
inline bool IsKnownObjectType(int32_t type) {
    return type >= 0 && type < kObjectTypeCount;
}

// Side of the placeholder outline drawn for unknown types.
inline constexpr int kUnknownObjectMarkerSide = 16;

constexpr int ObjectWordDx(int j) {
    return 8 * (j & 1) + 16 * ((j >> 2) & 1);
}
constexpr int ObjectWordDy(int j) {
    return 8 * ((j >> 1) & 1) + 16 * ((j >> 3) & 1);
}

// Every object of an object list (position, type pairs; an odd last value is ignored), and the outline
// of each unknown type. `left` and `top`: the room pixel at the painter's pixel (0, 0).
void DrawObjectList(TilePainter& painter, const std::vector<int32_t>& objects, int left = 0, int top = 0);

} // namespace korvu
