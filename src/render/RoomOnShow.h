#pragma once
// The room on show and how it is viewed, as plain values: what a view of the document hands to drawing.
// Drawing is a function of (game data, room on show, view options); nothing else decides a picture.
#include "gamedata/GameData.h"
#include "gamedata/RoomGraphics.h"

#include <cstdint>

namespace korvu {

inline constexpr int32_t kFirstRoomShown = 97; // the room the editor starts on
inline constexpr int32_t kDefaultEntranceBlockset = 15;
inline constexpr int32_t kMaxEntranceBlockset = 31;

// Bits of ViewOptions::showFlags: what the room view draws.
inline constexpr uint32_t kShowSprites = 1;
inline constexpr uint32_t kShowBG2 = 2;
inline constexpr uint32_t kShowBG1 = 4;
inline constexpr uint32_t kShowObjects = 8;
inline constexpr uint32_t kShowDoors = 16;
inline constexpr uint32_t kShowAll = 255; // what Open sets (bits 5-7 are never read)

// The grid drawn over the room view and the picker. The numbers are those of the settings and of
// korvu-cli's --grid; note the order: 1 is the coarse 32-pixel grid.
enum class GridMode : int32_t { None = 0, Cells32 = 1, Quadrants16 = 2 };
inline constexpr int32_t kGridModeCount = 3;

// The grid mode of a number 0-2 (others: no grid).
constexpr GridMode GridModeOf(int32_t number) {
    return number == 1 ? GridMode::Cells32 : number == 2 ? GridMode::Quadrants16 : GridMode::None;
}
constexpr int32_t NumberOf(GridMode mode) {
    return int32_t(mode);
}

// How the room is viewed and which layer the brush paints.
struct ViewOptions {
    uint32_t showFlags = 0; // kShow* bits
    int32_t editLayer = kLayerBG1;
    GridMode grid = GridMode::None;
    bool operator==(const ViewOptions&) const = default;
};

// The tile picker's state: the tile painting stores and the page on show (0-2; higher after some
// right-button picks, which then shows an empty page).
struct PickerChoice {
    int32_t selectedTile = 0;
    int32_t page = 0;
    bool operator==(const PickerChoice&) const = default;
};

// The room on show: its number, the palettes and sheets its tiles are drawn with, its work layout (the
// edit buffer of both layers, packed into the image at Save) and its record (header, object, door and
// sprite lists) as drawing shows it.
struct RoomOnShow {
    int32_t number = kFirstRoomShown;
    RoomGraphics graphics;
    WorkLayout layout{};
    Troom record;
};

// Room `room` (0-142) of `data` as showing it gives: graphics composed under `entranceBlockset`, the work
// layout expanded from its stored layout, a copy of its record.
RoomOnShow ShownRoom(const GameData& data, int32_t room, int32_t entranceBlockset);

} // namespace korvu
