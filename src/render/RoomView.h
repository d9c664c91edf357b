#pragma once
// The room view: a 512x512 picture of one room - BG2 with its objects, BG1 with its objects, the third
// object list, doors, sprite frames with names - and the optional grid over it.
#include "render/TileDraw.h"
#include "session/RoomGeometry.h"
#include "session/RoomOnShow.h"

#include <QImage>

namespace korvu {

// Composes the room on show into `bitmap` under `showFlags` (bits kShowSprites...kShowDoors), without
// clearing it. The layers come from the work layout; objects, doors and sprites from the room's record.
void DrawRoom(QImage& bitmap, const GameData& data, const RoomOnShow& room, uint32_t showFlags);
// One object list (P, T pairs) of a room.
void DrawObjectList(QImage& bitmap, const GameData& data, const RoomGraphics& graphics,
                    const std::vector<int32_t>& objects);
// The doors of the room on show.
void DrawDoors(QImage& bitmap, const GameData& data, const RoomOnShow& room);
// A 17-pixel cyan frame at (column & 31) * 16, (row & 31) * 16 and the sprite's name in red beside it.
void DrawSpriteMarker(QImage& bitmap, int32_t spriteNumber, int32_t columnByte, int32_t rowByte);
// White lines every 32 or 16 pixels over the whole bitmap, starting at 0.
void DrawRoomGrid(QImage& bitmap, GridMode grid);

// What the room view shows: a fresh 512x512 bitmap with the room on show and the grid.
QImage RenderRoomView(const GameData& data, const RoomOnShow& room, const ViewOptions& view);
// The same without the grid (the lines go last, over everything, so adding them gives RenderRoomView's
// picture): what a magnified view shows under its own one-pixel grid lines.
QImage RenderRoomViewWithoutGrid(const GameData& data, const RoomOnShow& room, const ViewOptions& view);
// Grid line spacing of a grid mode in pixels (16, 32), 0 for no grid.
int GridStep(GridMode grid);

} // namespace korvu
