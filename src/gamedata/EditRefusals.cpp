/*
 * Builds the texts that explain why an edit is refused. The value checks return an empty string
 * when the value is fine, and FirstOf turns a row of such results into one EditResult.
 */
#include "gamedata/EditRefusals.h"

#include "gamedata/LoadWarnings.h"
#include "gamedata/RoomGeometry.h"

namespace korvu {

std::string OutOfRange(std::string_view what, int32_t value, int32_t max) {
    if (value >= 0 && value <= max) {
        return {};
    }
    return std::string(what) + " " + std::to_string(value) + " is out of range (0-" + std::to_string(max) +
           ")";
}

std::string OffGrid(std::string_view what, int32_t value, int32_t grid) {
    // The last place where a whole grid step still fits: 512 pixels with a grid of 16 give 496.
    const int32_t max = kRoomPixels - grid;
    if (value < 0 || value > max) {
        return OutOfRange(what, value, max);
    }
    if (value % grid != 0) {
        return std::string(what) + " " + std::to_string(value) + " is not a multiple of " +
               std::to_string(grid);
    }
    return {};
}

std::string PastList(std::string_view list, int32_t index, int32_t count, bool orEnd) {
    // With three entries, an existing one is 0-2, but an insertion may also go at 3, the end.
    const int32_t last = orEnd ? count : count - 1;
    if (index >= 0 && index <= last) {
        return {};
    }
    if (last < 0) {
        return "index " + std::to_string(index) + ": " + std::string(list) + " is empty";
    }
    return "index " + std::to_string(index) + " is past " + std::string(list) + " (" +
           (orEnd ? "places" : "entries") + " 0-" + std::to_string(last) + ")";
}

std::string Incomplete(std::string_view table, int32_t offset) {
    return "the room's " + std::string(table) + " at " + HexOffset(offset) +
           " runs past the image's end or lacks its end marker, so its entries are not edited";
}

// The strings are all built before the call, so a later check cannot rely on an earlier one having
// passed.
EditResult FirstOf(std::initializer_list<std::string> checks) {
    for (const std::string& check : checks) {
        if (!check.empty()) {
            return {check};
        }
    }
    return {};
}

} // namespace korvu
