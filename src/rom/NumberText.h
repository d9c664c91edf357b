#pragma once
// Numbers as ROM hackers type them, read the same way by the editor's boxes and korvu-cli's options:
// decimal ("97"), or hexadecimal after "$" or "0x" ("$61", "0x61"), the notations of assemblers and of the
// game's documentation alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvu {

// Decimal with an optional sign ("97", "-1", "+7"), or hexadecimal digits after "$" or "0x"/"0X" ("$61",
// "0x61"; no sign there); blanks around the number are allowed. Nothing for any other text or a number
// beyond 32 bits.
std::optional<int32_t> ParseNumberText(std::string_view text);

// A room number 0-142 in any of those forms; nothing for text that names no room.
std::optional<int32_t> ParseRoomNumberText(std::string_view text);

// Room numbers and ranges separated by commas ("3, 5, 10-20"), each in those forms, in the order given;
// nothing when a part names no room or a range runs backwards.
std::optional<std::vector<int32_t>> ParseRoomListText(std::string_view text);

// What is said of text that names no room: "'200' is not a room number (0-142)" (blanks around it left out).
std::string NotARoomNumberText(std::string_view typed);

} // namespace korvu
