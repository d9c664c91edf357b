/*
 * Builds the text pieces of load warnings and cuts an overlong list down to size.
 */
#include "gamedata/LoadWarnings.h"

#include <cstdio>

namespace korvu {

std::string HexOffset(int32_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(offset));
    return text;
}

std::string RoomPrefix(int32_t room) {
    return "room " + std::to_string(room) + ": ";
}

void CapWarnings(std::vector<std::string>& warnings) {
    if (warnings.size() <= kMaxLoadWarnings) {
        return;
    }
    // Counted before the resize drops the excess: 250 lines give 50 and leave 201 with the
    // summary, which a second call would miscount.
    const size_t more = warnings.size() - kMaxLoadWarnings;
    warnings.resize(kMaxLoadWarnings);
    warnings.push_back("... and " + std::to_string(more) + " more");
}

} // namespace korvu
