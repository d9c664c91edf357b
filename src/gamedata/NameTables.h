#pragma once
// The two fixed name tables the editor shows: room tags (header bytes 5 and 6) and sprite names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvu {

// Names of the 64 room tags (header bytes 5 and 6).
extern const std::array<std::string_view, 64> roomTagNames;
// Names of the 256 sprites, by sprite number.
extern const std::array<std::string_view, 256> spriteNames;

// Text of a tag box: the tag's name, or "unknown - N" for 64 and above.
std::string TagText(uint8_t tag);

} // namespace korvu
