#pragma once
// A SNES colour: the 15-bit word the PPU's palette holds, stored little-endian in the ROM.
//   bits 0-4   red   (0-31)
//   bits 5-9   green (0-31)
//   bits 10-14 blue  (0-31)
//   bit  15    unused, ignored when read
#include <cstdint>

namespace korvu {

struct SnesColour {
    static constexpr uint32_t kChannelMask = 0x1F; // one 5-bit channel
    static constexpr uint32_t kRedShift = 0;
    static constexpr uint32_t kGreenShift = 5;
    static constexpr uint32_t kBlueShift = 10;

    uint32_t value = 0;

    constexpr int32_t Red() const { return int32_t((value >> kRedShift) & kChannelMask); }
    constexpr int32_t Green() const { return int32_t((value >> kGreenShift) & kChannelMask); }
    constexpr int32_t Blue() const { return int32_t((value >> kBlueShift) & kChannelMask); }

    // Packs three 5-bit channels (higher bits are dropped); bit 15 stays clear.
    static constexpr SnesColour FromChannels(uint32_t red, uint32_t green, uint32_t blue) {
        return {((red & kChannelMask) << kRedShift) | ((green & kChannelMask) << kGreenShift) |
                ((blue & kChannelMask) << kBlueShift)};
    }
};

} // namespace korvu
