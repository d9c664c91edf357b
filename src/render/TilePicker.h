#pragma once
// The tile picker: one page of 532 16x16 tiles, 14 across and 38 down, with grid and selection frame.
#include "gamedata/Brush.h"
#include "gamedata/RoomGeometry.h"
#include "render/RoomOnShow.h"
#include "render/TileDraw.h"

#include <QImage>

namespace korvu {

// Tiles first..end-1 (stopping at the table's end) in rows of 14 from the top-left.
void DrawTilePage(QImage& bitmap, const GameData& data, const RoomGraphics& graphics, int32_t first,
                  int32_t end);
void DrawPickerGrid(QImage& bitmap, GridMode grid);
// Magenta 17-pixel frame round selectedTile when it lies on `page`.
void DrawSelectionFrame(QImage& bitmap, int32_t selectedTile, int32_t page);

// What the picker shows: a fresh 224x608 bitmap of the picker's page with grid and selection frame, the
// tiles drawn with the room's graphics.
QImage RenderTilePicker(const GameData& data, const RoomGraphics& graphics, const PickerChoice& picker,
                        GridMode grid);
// The same without the grid, the frame still there: what a magnified picker shows under its own
// one-pixel grid lines.
QImage RenderTilePickerWithoutGrid(const GameData& data, const RoomGraphics& graphics,
                                   const PickerChoice& picker);
// How many places of `page` hold a tile (0-532): those after them are empty.
int32_t TilesOnPickerPage(const GameData& data, int32_t page);

// A brush as it would be painted: the stamp's 16x16 tiles side by side (16 pixels a tile), drawn with
// the room's graphics, transparent where the tiles are.
QImage RenderBrushPicture(const GameData& data, const RoomGraphics& graphics, const Stamp& brush);

} // namespace korvu
