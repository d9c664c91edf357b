#pragma once
// A tile word: the 16-bit SNES background tilemap entry that places one 8x8 tile.
//   bits 0-5   tile within its graphics sheet (0-63)
//   bits 6-8   sheet slot (0-7), looked up in RoomGraphics::sheetSlots
//   bit  9     ignored
//   bits 10-12 palette (0-7)
//   bit  13    ignored (priority on the SNES)
//   bit  14    horizontal flip
//   bit  15    vertical flip
#include <cstdint>

namespace korvu {

struct TileWord {
    static constexpr uint32_t kTileMask = 0x003F;
    static constexpr uint32_t kSlotShift = 6;
    static constexpr uint32_t kSlotMask = 0x7;
    static constexpr uint32_t kPaletteShift = 10;
    static constexpr uint32_t kPaletteMask = 0x7;
    static constexpr uint32_t kHFlipBit = 0x4000;
    static constexpr uint32_t kVFlipBit = 0x8000;

    uint32_t value = 0;

    constexpr int32_t Tile() const { return int32_t(value & kTileMask); }
    constexpr int32_t Slot() const { return int32_t((value >> kSlotShift) & kSlotMask); }
    constexpr int32_t Palette() const { return int32_t((value >> kPaletteShift) & kPaletteMask); }
    // The masked bits as they are (0x4000 / 0x8000 or 0), as the 8x8 drawer takes them.
    constexpr uint32_t HFlip() const { return value & kHFlipBit; }
    constexpr uint32_t VFlip() const { return value & kVFlipBit; }
};

} // namespace korvu
