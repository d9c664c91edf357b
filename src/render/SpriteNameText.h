#pragma once
// Sprite names in the room view: one line of text in Qt's default application font, stored as pure
// kSpriteNameColour pixels wherever a glyph covers at least half a pixel. Nothing is blended and the pixels
// between the glyphs keep what they had, so the name lies over the room without a background.
//
// Each name is rendered once into a coverage mask and kept (256 names at most), so that a redraw, which
// happens once per mouse event while painting, only stores pixels. The masks are made again when the
// application font changes. Without a QGuiApplication there is no font, and no name is drawn.
#include "render/Canvas.h"

#include <cstdint>

namespace korvu {

// The name of sprite `number` (0-255; others draw nothing) with its top-left corner at (x, y), cut off at
// the bitmap's edges.
void DrawSpriteName(const Canvas& canvas, int32_t number, int x, int y);

} // namespace korvu
