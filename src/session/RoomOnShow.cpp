/*
 * Composes a room afresh from the loaded game data, without a session's pending edits.
 */
#include "session/RoomOnShow.h"

namespace korvu {

// `room` is used unchecked; RoomSession::ShowRoom wraps it into 0-142 first.
RoomOnShow ShownRoom(const GameData& data, int32_t room, int32_t entranceBlockset) {
    return RoomOnShow{room, data.ComposeRoomGraphics(room, entranceBlockset), data.ExpandLayout(room)};
}

} // namespace korvu
