#pragma once
// The room view: a 512x512 picture of one room - BG2 with its objects, BG1 with its objects, the third
// object list, doors, sprite frames with names - and the optional grid over it.
//
// Drawing reads top-down: the base (RoomBase: BG2, the second object list, BG1), kept between redraws by
// the caller's RoomBaseCache or drawn anew; then the overlay (RoomOverlay: the first and third object lists,
// doors, sprites); then the grid. Each of them draws through the tile blitter (TileBlit) below it.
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

class RoomBaseCache;

// What the room view shows: a fresh 512x512 bitmap with the room on show and the grid, all drawn anew (a
// picture drawn once: a file, the export, the map).
QImage RenderRoomView(const GameData& data, const RoomOnShow& room, const ViewOptions& view);
// The same picture with the base from `cache`, which draws only what changed since its last redraw: for
// whoever draws the same room again and again (the room view while painting) and owns the cache.
QImage RenderRoomView(const GameData& data, const RoomOnShow& room, const ViewOptions& view,
                      RoomBaseCache& cache);
// The same two without the grid (the lines go last, over everything, so adding them gives RenderRoomView's
// picture): what a magnified view shows under its own one-pixel grid lines.
QImage RenderRoomViewWithoutGrid(const GameData& data, const RoomOnShow& room, const ViewOptions& view);
QImage RenderRoomViewWithoutGrid(const GameData& data, const RoomOnShow& room, const ViewOptions& view,
                                 RoomBaseCache& cache);
// Grid line spacing of a grid mode in pixels (16, 32), 0 for no grid.
int GridStep(GridMode grid);

} // namespace korvu
