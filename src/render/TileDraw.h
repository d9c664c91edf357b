#pragma once
// Bitmaps of the drawing: a fresh one in Format_ARGB32 (the TColor32 layout), and the opaque copy that
// views show and PNG files store. Tiles are drawn through TilePainter (TileBlit.h).
#include "gamedata/GameData.h" // what the users of these bitmaps draw from

#include <QImage>
#include <QRect>

namespace korvu {

// A fresh bitmap of the given size, Format_ARGB32, every pixel 0 (black, alpha 0).
QImage NewBitmap(int width, int height);
// The same pixels seen as Format_RGB32: the alpha byte is ignored, never blended. What views show and
// PNG files store.
QImage Opaque(const QImage& bitmap);
// Stores the pixels of `area` of `bitmap` into the same place of `shown`, as Opaque does; both must have the
// same size (else false, nothing stored), `shown` Format_RGB32 and `bitmap` a 32-bit RGB format.
bool CopyOpaque(const QImage& bitmap, QImage& shown, const QRect& area);

} // namespace korvu
