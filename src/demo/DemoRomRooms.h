#pragma once
// The demo image's 143 rooms: walls round the edge with a brick face on the top wall, floors in the room
// blockset's pattern, and one of several plans (pillared hall, pool, pits, throne room, divided hall,
// treasury, stairwell, four pools), with torches, pots, chests, statues, braziers, candles, floor
// emblems, doors on the walls, named sprites, tags, telepathic messages and pits-hurt flags.
#include "demo/DemoRomTiles.h"
#include "gamedata/RomWriter.h"

namespace korvu::demo {

// Fills content.rooms, content.pitsHurtRooms, and the 16x16 and 32x32 tables the rooms need.
void BuildDemoRooms(RomContent& content, TileTables& tables);

} // namespace korvu::demo
