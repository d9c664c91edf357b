#pragma once
// Drawing primitives: an 8x8 tile, a tile word, a 16x16 tile, a door graphic, into a QImage of
// Format_ARGB32 (the TColor32 layout). Pixel value 0 is transparent; pixels outside the bitmap are
// discarded, never wrapped into another row. Nothing here keeps state between calls.
#include "gamedata/GameData.h"

#include <QImage>

namespace korvu {

// A fresh bitmap of the given size, Format_ARGB32, every pixel 0 (black, alpha 0).
QImage NewBitmap(int width, int height);
// The same pixels seen as Format_RGB32: the alpha byte is ignored, never blended. What views show and
// PNG files store.
QImage Opaque(const QImage& bitmap);
// Stores the pixels of `area` of `bitmap` into the same place of `shown`, as Opaque does; both must have the
// same size (else false, nothing stored), `shown` Format_RGB32 and `bitmap` a 32-bit RGB format.
bool CopyOpaque(const QImage& bitmap, QImage& shown, const QRect& area);

// One 8x8 tile at (x, y) in `palette` (0-7) of the graphics' palettes; hFlip/vFlip non-zero mirror it.
void Draw(QImage& bitmap, const RoomGraphics& graphics, const Ttile8x8& tile, uint32_t hFlip, uint32_t vFlip,
          int x, int y, int palette);
// A tile word resolved through the sheet slots. Draws nothing for a sheet that is not loaded.
void DrawTileWord(QImage& bitmap, const GameData& data, const RoomGraphics& graphics, int32_t word, int x,
                  int y);
// The four tile words of a 16x16 tile.
void Draw(QImage& bitmap, const GameData& data, const RoomGraphics& graphics, const Ttile16x16& tile, int x,
          int y);
// A door graphic laid out for its wall: 4x3 tiles for directions 0 and 1, 3x4 for 2 and 3.
void Draw(QImage& bitmap, const GameData& data, const RoomGraphics& graphics, const Tdoor& door,
          int direction, int x, int y);

} // namespace korvu
