#pragma once
// The checks an edit of a room's record makes before it changes anything, each giving "" when the value
// may be used and otherwise the refusal the editor's status bar and korvu-cli print.
#include "gamedata/RoomContentEdits.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace korvu {

// "" when `value` lies in 0-max, else why not, naming `what` it is.
std::string OutOfRange(std::string_view what, int32_t value, int32_t max);
// "" when the coordinate is a multiple of `grid` in 0 .. room size - grid.
std::string OffGrid(std::string_view what, int32_t value, int32_t grid);
// "" when `index` names an entry of a list of `count` (or, `orEnd`, the place after the last).
std::string PastList(std::string_view list, int32_t index, int32_t count, bool orEnd = false);
// Why the entries of a table that runs past the image or lacks its end marker are not edited.
std::string Incomplete(std::string_view table, int32_t offset);
// The first refusal of several checks, in order.
EditResult FirstOf(std::initializer_list<std::string> checks);

} // namespace korvu
