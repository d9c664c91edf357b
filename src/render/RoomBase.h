#pragma once
// The base of the room view: BG2, the objects of the second list, BG1. The room view draws it (through
// the cache, RoomViewCache, or straight) and then the overlay (RoomOverlay) over it.
#include "gamedata/GameData.h"
#include "gamedata/RoomGeometry.h"
#include "render/Canvas.h"
#include "render/RoomOnShow.h"
#include "render/TileBlit.h"

#include <cstdint>

namespace korvu {

// A rectangle of the room picture, in room pixels (kWholeRoom: all of it).
using RoomArea = PixelRect;

// The base within `area`, into a canvas whose pixel (0, 0) is the area's top-left room pixel: the layers'
// 16x16 tiles that lie in the area, and every object of the second list, cut at the canvas's edges.
// `fill`: whether pixels where nothing is drawn keep what they had, or get the background colour (then
// every pixel of the area is stored, and the canvas need not be cleared first). `record` may be null (no
// objects then).
void DrawRoomBase(const Canvas& canvas, const RoomArea& area, const GameData& data, const RoomOnShow& room,
                  const Troom* record, uint32_t showFlags, Tile16Fill fill);

} // namespace korvu
