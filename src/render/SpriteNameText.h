#pragma once
// Sprite names in the room view: one line of text in Qt's default application font, stored as pure
// kSpriteNameColour pixels wherever a glyph covers at least half a pixel, with a one-pixel outline of
// kSpriteNameOutlineColour round the glyphs so that the red reads over red floors too. Nothing is blended
// and the other pixels keep what they had, so the name lies over the room without a background. The
// outline stays in the place the name has to itself: right of the frame's left side plus 16 (the name's
// left edge) and within the rows the name starts on and the next kSpriteNameRows - 1.
//
// Each name is rendered once into a coverage mask and kept (256 names at most), so that a redraw, which
// happens once per mouse event while painting, only stores pixels. The masks are made again when the
// application font changes. Without a QGuiApplication there is no font, and no name is drawn.
#include "render/Canvas.h"

#include <cstdint>

namespace korvu {

// Rows from the name's top that its outline may take: the sprite's 16-pixel row and half the next.
inline constexpr int kSpriteNameRows = 24;

// The name of sprite `number` (0-255; others draw nothing) with its top-left corner at (x, y), cut off at
// the bitmap's edges.
void DrawSpriteName(const Canvas& canvas, int32_t number, int x, int y);

} // namespace korvu
