#include "rom/globalVar.h"

#include "rom/SnesColour.h"

#include <algorithm>

namespace korvu {

namespace {

// The sheets the editor shows through slots 0-7 before any room has composed its own.
constexpr std::array<uint8_t, 8> kDefaultSheetSlots = {0, 1, 16, 7, 14, 35, 28, 15};

struct Rgb888 {
    int32_t red, green, blue;
};
// The built-in colours 1-7 of palettes 0 and 1 (colour 0 is transparent), as 8-bit RGB.
constexpr std::array<Rgb888, 7> kFixedColourRgb = {{
    {40, 40, 40},
    {48, 80, 48},
    {64, 112, 72},
    {128, 168, 112},
    {200, 208, 160},
    {96, 96, 128},
    {72, 72, 104},
}};

constexpr int32_t kChannelMax = 255;          // largest 8-bit channel value
constexpr int32_t kChannelScale = 8;          // 8-bit units per step of a 5-bit SNES channel
constexpr TColor32 kOpaqueAlpha = 0xFF000000; // alpha byte of every colour taken from the ROM
constexpr int32_t kColor32RedShift = 16;      // TColor32 is 0xAARRGGBB
constexpr int32_t kColor32GreenShift = 8;

constexpr int32_t kByteMask = 0xFF;       // LoROM address parts are bytes
constexpr int32_t kBankMirrorMask = 0x3F; // banks 0x40, 0x80 and 0xC0 mirror banks 0x00-0x3F
constexpr int32_t kRomHalfStart = 0x80;   // in a LoROM bank the ROM shows at 0x8000-0xFFFF
constexpr int32_t kBankShift = 16;        // two 32 KiB banks make one 64 KiB block of the offset
constexpr int32_t kHighShift = 8;

} // namespace

void global::Init() {
    currentRoom = kFirstRoomShown;
    tile16Count = 0;
    sheetSlots = kDefaultSheetSlots;
    fixedColours[0] = TransparentColour();
    for (size_t i = 0; i < kFixedColourRgb.size(); ++i) {
        const Rgb888& rgb = kFixedColourRgb[i];
        fixedColours[i + 1] = Snes555ToColor32(uint16_t(Rgb888ToSnes555(rgb.red, rgb.green, rgb.blue)));
    }
}

int32_t global::Rgb888ToSnes555(int32_t red, int32_t green, int32_t blue) {
    // Channels outside 0-255 are taken at the nearest end, so no value can spill into a neighbour.
    auto channel = [](int32_t value) { return uint32_t(std::clamp(value, 0, kChannelMax) / kChannelScale); };
    return int32_t(SnesColour::FromChannels(channel(red), channel(green), channel(blue)).value);
}

TColor32 global::Snes555ToColor32(uint16_t colour) {
    const SnesColour snes{colour};
    return kOpaqueAlpha | TColor32(snes.Red() * kChannelScale) << kColor32RedShift |
           TColor32(snes.Green() * kChannelScale) << kColor32GreenShift |
           TColor32(snes.Blue() * kChannelScale);
}

int32_t global::LoRomToPc(int32_t low, int32_t high, int32_t bank) {
    // Each 64 KiB block of the offset holds two LoROM banks: the even bank's ROM half (0x8000-0xFFFF)
    // comes first, the odd bank's second. An address below 0x8000 takes the same steps and so lands
    // in the other half of the block.
    const int32_t mirrored = bank & kBankMirrorMask;
    const int32_t highByte = high & kByteMask;
    const int32_t page = (mirrored & 1) ? highByte : (highByte - kRomHalfStart) & kByteMask;
    return (mirrored >> 1) << kBankShift | page << kHighShift | (low & kByteMask);
}

} // namespace korvu
