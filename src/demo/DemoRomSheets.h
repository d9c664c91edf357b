#pragma once
// The demo image's 44 graphics sheets and sheet 92, drawn by code: floors, walls, water and pits, carpets
// and floor litter, stairs, statues, pots, braziers, torches, candles, chests, floor emblems and doors.
#include "gamedata/RomWriter.h"

namespace korvu::demo {

// Fills content.sheets (44 sheets) and content.sheet92.
void BuildDemoSheets(RomContent& content);

} // namespace korvu::demo
