#pragma once
// How many 32x32 block definitions are free (no room's layout names them), now and once the pending layouts
// are saved: saving takes over a free definition for every cell whose four 16x16 tiles no definition holds
// yet, and when none is left the cell keeps its old block ("Out of space for 32x32 tiles!"). The editor
// shows the forecast so that a user sees that message coming.
#include "gamedata/GameData.h"

#include <cstdint>
#include <span>

namespace korvu {

struct FreeBlocks {
    int32_t now = 0;        // definitions not in use
    int32_t afterSave = 0;  // not in use once the work layouts are packed
    int32_t outOfSpace = 0; // cells that packing would leave with their old definition
};

// The counts of the packing plans of `workLayouts`, packed one after another in the order given as Save
// packs the rooms with pending layouts: what PackWorkLayout would give, without changing anything. Nothing
// loaded forecasts nothing (all 0).
FreeBlocks ForecastFreeBlocks(const GameData& romData, std::span<const WorkLayout> workLayouts);
FreeBlocks ForecastFreeBlocks(const GameData& romData, const WorkLayout& workLayout);

} // namespace korvu
