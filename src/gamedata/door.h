#pragma once
// Door graphics (twelve tile words laid out column by column) and the door word of a room's door list;
// where a door lies in the room picture is RoomGeometry.h's DoorPosition.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace korvu {

// A door word from a room's door list.
//   bits 0-1  wall direction: 0 top, 1 bottom, 2 left, 3 right
//   bits 2-3  stored, never read
//   bits 4-7  position slot on the wall (0-15)
//   bit  8    stored, never read
//   bits 9-15 door type (0-127; graphics exist for 0-95)
struct DoorWord {
    static constexpr uint32_t kDirectionMask = 0x3;
    static constexpr uint32_t kSlotShift = 4;
    static constexpr uint32_t kSlotMask = 0xF;
    static constexpr uint32_t kTypeShift = 9;
    static constexpr uint32_t kTypeMask = 0x7F;
    static constexpr uint32_t kKeptMask = 0x010C; // bits 2-3 and 8, which nothing reads

    uint32_t value = 0;
    constexpr int32_t Direction() const { return int32_t(value & kDirectionMask); }
    constexpr int32_t Slot() const { return int32_t((value >> kSlotShift) & kSlotMask); }
    constexpr int32_t Type() const { return int32_t((value >> kTypeShift) & kTypeMask); }
    // This word with a new direction (0-3), slot (0-15) and type (0-127): the bits nothing reads stay.
    constexpr DoorWord With(int32_t direction, int32_t slot, int32_t type) const {
        return DoorWord{(value & kKeptMask) | (uint32_t(direction) & kDirectionMask) |
                        (uint32_t(slot) & kSlotMask) << kSlotShift |
                        (uint32_t(type) & kTypeMask) << kTypeShift};
    }
    bool operator==(const DoorWord&) const = default;
};

class Tdoor {
public:
    Tdoor() = default;
    explicit Tdoor(const std::array<int32_t, 12>& words) : tileWords(words) {}
    // Tile word k (1-12) as numbered in the ROM.
    int32_t TileWord(int32_t k) const { return tileWords[size_t(k - 1)]; }

    std::array<int32_t, 12> tileWords{}; // tile words 1-12 at indices 0-11
};

} // namespace korvu
