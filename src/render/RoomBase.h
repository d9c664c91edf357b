#pragma once
// The base of the room view: BG2, the objects of the second list, BG1. The room view draws it (through
// the owner's cache, RoomBaseCache, or straight) and then the overlay (RoomOverlay) over it.
#include "gamedata/GameData.h"
#include "gamedata/RoomGeometry.h"
#include "render/Canvas.h"
#include "render/RoomOnShow.h"
#include "render/TileBlit.h"

#include <cstdint>

namespace korvu {

// A rectangle of the room picture, in room pixels (kWholeRoom: all of it).
using RoomArea = PixelRect;

// How DrawRoomBase goes about it. Both give the same pixels (SpeedTwins tests hold them to each other).
enum class BaseDrawing {
    // The plain drawing: BG2, then the second list's objects, then BG1, each over the whole area.
    LayerByLayer,
    // Where both layers are drawn over the background, both in one pass (quicker, see docs/ARCHITECTURE.md's
    // Speed); elsewhere layer by layer.
    BothLayersInOnePass,
};

// The base within `area`, into a canvas whose pixel (0, 0) is the area's top-left room pixel, in the order
// its parts lie: BG2, every object of the second list, BG1 (the layers' 16x16 tiles that lie in the area,
// the objects cut at the canvas's edges). `fill`: whether pixels where nothing is drawn keep what they had,
// or get the background colour (then every pixel of the area is stored, and the canvas need not be
// cleared first). `record` may be null (no objects then).
void DrawRoomBase(const Canvas& canvas, const RoomArea& area, const GameData& data, const RoomOnShow& room,
                  const Troom* record, uint32_t showFlags, Tile16Fill fill,
                  BaseDrawing drawing = BaseDrawing::BothLayersInOnePass);

} // namespace korvu
