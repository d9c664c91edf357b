#pragma once
// Numbers as the editor shows them: decimal ("97") or, under View > Hexadecimal, as ROM hackers write
// them ("$61"). What a box reads back is ParseRoomNumber's (decimal, `$hex`, `0xhex`), in either mode.
#include <QString>

#include <cstdint>

namespace korvu {

// "$61": "$" and at least two upper-case hexadecimal digits (a negative number keeps its sign: "-$01").
QString HexNumberText(int64_t value);
// `value` in decimal, or as HexNumberText when `hexadecimal`.
QString NumberText(int64_t value, bool hexadecimal);

} // namespace korvu
