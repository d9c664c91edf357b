#pragma once
// What a room's tiles are drawn with: the eight active palettes and the graphics sheets seen through the
// eight sheet slots of a tile word. Composed from the room's header (palette set, blockset) and the
// entrance blockset by GameData::ComposeRoomGraphics.
#include "rom/SnesColour.h"

#include <array>
#include <cstdint>

namespace korvu {

inline constexpr int32_t kActivePalettes = 8; // palettes a tile word can name
inline constexpr int32_t kActiveColours = 8;  // colours of one active palette

// The sheets shown through slots 0-7 before any room has composed its own.
inline constexpr std::array<uint8_t, 8> kDefaultSheetSlots = {0, 1, 16, 7, 14, 35, 28, 15};

struct RoomGraphics {
    // 8 palettes of 8 colours: palette p colour c at p * 8 + c.
    std::array<TColor32, kActivePalettes * kActiveColours> palette{};
    // Graphics sheet shown through each sheet slot of a tile word.
    std::array<uint8_t, 8> sheetSlots = kDefaultSheetSlots;

    bool operator==(const RoomGraphics&) const = default;
};

// What palettes 0 and 1 always hold: colour 0 transparent, then seven built-in colours.
const std::array<TColor32, kActiveColours>& FixedColours();

} // namespace korvu
