#pragma once
// The room view: a 512x512 picture of one room - BG2 with its objects, BG1 with its objects, the third
// object list, doors, sprite frames with names - and the optional grid over it.
//
// Drawing reads top-down: the base (RoomBase: BG2, the second object list, BG1), kept between redraws by
// RoomViewCache or drawn anew; then the overlay (RoomOverlay: the first and third object lists, doors,
// sprites); then the grid. Each of them draws through the tile blitter (TileBlit) below it.
#include "gamedata/RoomGeometry.h"
#include "render/RoomOnShow.h"
#include "render/TileDraw.h"

#include <QImage>

namespace korvu {

// Composes the room on show into `bitmap` under `showFlags` (bits kShowSprites...kShowDoors), without
// clearing it and without the cache: the base and the overlay drawn anew. The layers come from the work
// layout; objects, doors and sprites from the room's record.
void DrawRoom(QImage& bitmap, const GameData& data, const RoomOnShow& room, uint32_t showFlags);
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
