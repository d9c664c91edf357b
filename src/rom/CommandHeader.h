#pragma once
// The header byte that opens each command of a compressed graphics block.
//   0x00-0xDF  plain:    bits 7-5 command (0-6), bits 4-0 length (count - 1, so count 1-32)
//   0xE0-0xFE  extended: bits 7-5 all set, bits 4-2 command (0-7), bits 1-0 length bits 9-8; the next
//                        byte of the block holds length bits 7-0 (count 1-1024)
//   0xFF       ends the block
#include <cstdint>

namespace korvu {

struct CommandHeader {
    static constexpr uint8_t kEndOfBlock = 0xFF;         // terminator in header position
    static constexpr uint32_t kCommandShift = 5;         // plain: command in bits 7-5
    static constexpr uint32_t kCommandMask = 0x7;        // three command bits
    static constexpr uint32_t kLengthMask = 0x1F;        // plain: length in bits 4-0
    static constexpr uint32_t kExtendedMarker = 0x7;     // command bits 111 mark the extended form
    static constexpr uint32_t kExtendedCommandShift = 2; // extended: command in bits 4-2
    static constexpr uint32_t kExtendedLengthMask = 0x3; // extended: length bits 9-8 in bits 1-0
    static constexpr uint32_t kExtendedLengthShift = 8;  // where those two bits go in the length
    static constexpr int32_t kMaxPlainCount = 32;        // largest count a plain header holds
    static constexpr int32_t kMaxExtendedCount = 1024;   // largest count an extended header holds

    uint8_t value = 0;

    constexpr bool IsEnd() const { return value == kEndOfBlock; }
    constexpr bool IsExtended() const { return ((value >> kCommandShift) & kCommandMask) == kExtendedMarker; }
    // The command, from bits 7-5 of a plain header or bits 4-2 of an extended one.
    constexpr int32_t Command() const {
        return int32_t(IsExtended() ? (value >> kExtendedCommandShift) & kCommandMask
                                    : (value >> kCommandShift) & kCommandMask);
    }
    // count - 1 of a plain header.
    constexpr int32_t PlainLength() const { return int32_t(value & kLengthMask); }
    // count - 1 of an extended header, given its second byte.
    constexpr int32_t ExtendedLength(uint8_t lowByte) const {
        return int32_t((value & kExtendedLengthMask) << kExtendedLengthShift | lowByte);
    }
};

} // namespace korvu
