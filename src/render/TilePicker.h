#pragma once
// The tile picker: one page of 532 16x16 tiles, 14 across and 38 down, with grid and selection frame.
#include "render/TileDraw.h"
#include "session/Brush.h"
#include "session/RoomSession.h"

#include <QImage>

namespace korvu {

// Tiles first..end-1 (stopping at tile16Count) in rows of 14 from the top-left.
void DrawTilePage(QImage& bitmap, const Tvornrom& romData, int32_t first, int32_t end);
void DrawPickerGrid(QImage& bitmap, int32_t gridMode);
// Magenta 17-pixel frame round selectedTile when it lies on `page`.
void DrawSelectionFrame(QImage& bitmap, int32_t selectedTile, int32_t page);

// What the window's redraw shows: a fresh 224x608 bitmap of state.pickerPage with grid and frame.
QImage RenderTilePicker(const RoomSession& session);
// The same without the grid, the frame still there: what a magnified picker shows under its own
// one-pixel grid lines.
QImage RenderTilePickerWithoutGrid(const RoomSession& session);
// How many places of the page on show hold a tile (0-532): those after them are empty.
int32_t TilesOnPickerPage(const RoomSession& session);

// A brush as it would be painted: the stamp's 16x16 tiles side by side (16 pixels a tile), drawn with
// the sheets and palette of the room on show, transparent where the tiles are.
QImage RenderBrushPicture(const Tvornrom& romData, const Stamp& brush);

} // namespace korvu
