/*
 * Turns typed text into a number, a room or a list of rooms, answering unusable input with an
 * empty optional. The text is trimmed, its prefix picks base and sign, and one shared digit reader
 * converts the rest. The room reader adds the range check, and the list reader passes each part or
 * range end through it.
 */
#include "rom/NumberText.h"

#include "rom/RomOffsets.h"

#include <algorithm>
#include <charconv>

namespace korvu {

namespace {

constexpr std::string_view kBlanks = " \t\n\r\f\v";
constexpr int kHexadecimal = 16;
constexpr int kDecimal = 10;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c, int base) {
    if (c >= '0' && c <= '9')
        return true;
    const char lower = char(c | 0x20); // ASCII letters differ from their capitals in this bit only
    return base == kHexadecimal && lower >= 'a' && lower <= 'f';
}

// `digits` (only digits of `base`, at least one), negated when `negative`; nothing past 32 bits.
std::optional<int32_t> DigitsValue(std::string_view digits, int base, bool negative) {
    // Checking every character first matters because from_chars takes a leading minus itself:
    // without this, "--5" would come out as 5 and "$-5" as -5.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [base](char c) { return IsDigit(c, base); }))
        return std::nullopt;
    // Held in 64 bits so the sign can be applied before the range check: "-2147483648" passes,
    // "2147483648" does not, and "$FFFFFFFF" is refused rather than wrapping to -1.
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

} // namespace

std::optional<int32_t> ParseNumberText(std::string_view text) {
    text = Trimmed(text);
    if (text.starts_with('$'))
        return DigitsValue(text.substr(1), kHexadecimal, false);
    if (text.starts_with("0x") || text.starts_with("0X"))
        return DigitsValue(text.substr(2), kHexadecimal, false);
    // A sign is looked for only after the hexadecimal prefixes, so "-0x10" arrives here and fails
    // at the "x".
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return DigitsValue(text, kDecimal, negative);
}

std::optional<int32_t> ParseRoomNumberText(std::string_view text) {
    const std::optional<int32_t> number = ParseNumberText(text);
    if (!number || *number < 0 || *number >= offsets::kRoomCount)
        return std::nullopt;
    return number;
}

std::optional<std::vector<int32_t>> ParseRoomListText(std::string_view text) {
    std::vector<int32_t> rooms;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Splitting at the first dash leaves "-1" with an empty left end and "1-2-3" with "2-3" on
        // the right; both are refused. Blanks around either end are trimmed.
        const size_t dash = part.find('-');
        if (dash == std::string_view::npos) {
            const std::optional<int32_t> room = ParseRoomNumberText(part);
            if (!room)
                return std::nullopt;
            rooms.push_back(*room);
        } else {
            const std::optional<int32_t> first = ParseRoomNumberText(part.substr(0, dash));
            const std::optional<int32_t> last = ParseRoomNumberText(part.substr(dash + 1));
            // Equal ends are allowed: "5-5" adds room 5 once. Rooms repeated across parts stay
            // repeated.
            if (!first || !last || *first > *last)
                return std::nullopt;
            for (int32_t room = *first; room <= *last; ++room)
                rooms.push_back(room);
        }
        if (comma == std::string_view::npos)
            return rooms;
        // After a trailing comma one more, empty part is read, so "3," fails as a whole.
        start = comma + 1;
    }
}

std::string NotARoomNumberText(std::string_view typed) {
    return "'" + std::string(Trimmed(typed)) + "' is not a room number (0-" +
           std::to_string(offsets::kRoomCount - 1) + ")";
}

} // namespace korvu
