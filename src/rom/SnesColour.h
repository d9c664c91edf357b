#pragma once
// A SNES colour: the 15-bit word the PPU's palette holds, stored little-endian in the ROM.
//   bits 0-4   red   (0-31)
//   bits 5-9   green (0-31)
//   bits 10-14 blue  (0-31)
//   bit  15    unused, ignored when read
#include <algorithm>
#include <cstdint>

namespace korvu {

// A 32-bit pixel 0xAARRGGBB, the layout of QImage::Format_ARGB32.
using TColor32 = uint32_t;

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

namespace colour_detail {
inline constexpr int32_t kChannelMax = 255;          // largest 8-bit channel value
inline constexpr int32_t kChannelScale = 8;          // 8-bit units per step of a 5-bit SNES channel
inline constexpr TColor32 kOpaqueAlpha = 0xFF000000; // alpha byte of every colour taken from the ROM
inline constexpr int32_t kColor32RedShift = 16;      // TColor32 is 0xAARRGGBB
inline constexpr int32_t kColor32GreenShift = 8;
} // namespace colour_detail

// Colour 0 of every palette: nothing is drawn there.
constexpr TColor32 TransparentColour() {
    return 0;
}

// An 8-bit RGB colour as the nearest SNES colour word. Channels outside 0-255 are taken at the nearest end,
// so no value can spill into a neighbour.
constexpr int32_t Rgb888ToSnes555(int32_t red, int32_t green, int32_t blue) {
    using namespace colour_detail;
    auto channel = [](int32_t value) { return uint32_t(std::clamp(value, 0, kChannelMax) / kChannelScale); };
    return int32_t(SnesColour::FromChannels(channel(red), channel(green), channel(blue)).value);
}

// A SNES colour word as an opaque pixel (each 5-bit channel times 8).
constexpr TColor32 Snes555ToColor32(uint16_t colour) {
    using namespace colour_detail;
    const SnesColour snes{colour};
    return kOpaqueAlpha | TColor32(snes.Red() * kChannelScale) << kColor32RedShift |
           TColor32(snes.Green() * kChannelScale) << kColor32GreenShift |
           TColor32(snes.Blue() * kChannelScale);
}

} // namespace korvu
