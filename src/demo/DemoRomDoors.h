#pragma once
// The demo image's door graphics: four styles (open passage, wooden door, locked door, iron shutter) for
// each wall, built from the door art of the lights sheet.
#include "gamedata/RomWriter.h"

namespace korvu::demo {

// Fills content.doorGfx. The four door tables overlap, so a (direction, type) whose entry lies in the
// next wall's table gets that wall's graphic: the tables stay consistent, and every door type the demo
// rooms use (0-3 and 23) shows its own wall's art.
void BuildDemoDoors(RomContent& content);

} // namespace korvu::demo
