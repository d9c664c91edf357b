/*
 * Gathers by value what drawing a room needs; a number outside data.rooms keeps the default record
 * instead of indexing past the end.
 */
#include "render/RoomOnShow.h"

namespace korvu {

RoomOnShow ShownRoom(const GameData& data, int32_t room, int32_t entranceBlockset) {
    RoomOnShow shown{room, data.ComposeRoomGraphics(room, entranceBlockset), data.ExpandLayout(room),
                     Troom{}};
    if (room >= 0 && room < int32_t(data.rooms.size())) {
        shown.record = data.rooms[size_t(room)];
    }
    return shown;
}

} // namespace korvu
