#pragma once
// The overlay of the room view, drawn over the base (RoomBase): the objects of the first and third lists,
// the doors, the sprite frames and their names.
#include "gamedata/GameData.h"
#include "render/Canvas.h"
#include "render/RoomOnShow.h"
#include "render/TileBlit.h"

#include <QPoint>

#include <cstdint>
#include <vector>

namespace korvu {

// The doors of a room (its door words) with their graphics from the game data.
void DrawDoorList(TilePainter& painter, const std::vector<int32_t>& doors);
// The top-left pixel of a sprite of these column and row bytes (RoomGeometry.h's SpritePixelOf).
QPoint SpritePlace(int32_t columnByte, int32_t rowByte);
// A 17-pixel cyan frame at (column & 31) * 16, (row & 31) * 16 and the sprite's name in red beside it.
void DrawSpriteMarker(const Canvas& canvas, int32_t spriteNumber, int32_t columnByte, int32_t rowByte);

// The overlay over the whole canvas (the room picture) under `showFlags`. Nothing without a record.
void DrawRoomOverlay(const Canvas& canvas, const GameData& data, const RoomGraphics& graphics,
                     const Troom* record, uint32_t showFlags);

} // namespace korvu
