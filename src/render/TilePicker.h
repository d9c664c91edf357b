#pragma once
// The tile picker: one page of 532 16x16 tiles, 14 across and 38 down, with grid and selection frame.
#include "render/TileDraw.h"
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

}  // namespace korvu
