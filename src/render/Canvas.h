#pragma once
// The drawers' view of a bitmap's memory: a pointer to the first pixel, the size and the row stride, taken
// once per drawing call so the inner loops never go back to QImage (whose bits() checks sharing on every
// call). Every store is checked against the size: a pixel outside the bitmap is discarded, never wrapped
// into a neighbouring row.
#include "rom/SnesColour.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace korvu {

// Colours the drawers store besides palette colours. The overlays carry alpha 0 and the sprite names alpha
// 0xFF; nothing shows the alpha byte (see Opaque), so only the colour part is seen.
inline constexpr TColor32 kBackgroundColour = 0x00000000;        // a fresh bitmap: black
inline constexpr TColor32 kGridColour = 0x00FFFFFF;              // grid lines: white
inline constexpr TColor32 kSpriteFrameColour = 0x0000FFFF;       // sprite frames: cyan
inline constexpr TColor32 kSelectionColour = 0x00FF00FF;         // the picker's selection frame: magenta
inline constexpr TColor32 kSpriteNameColour = 0xFFFF0000;        // sprite names: opaque red
inline constexpr TColor32 kSpriteNameOutlineColour = 0xFF000000; // round the names' glyphs: opaque black
inline constexpr TColor32 kUnknownObjectColour = 0x00FFFF00;     // placeholder of unknown objects: yellow

// Side of the square outline used for sprite frames and the picker's selection: a 16x16 place plus the
// first row and column of its neighbours.
inline constexpr int kMarkerFrameSide = 17;

class Canvas {
public:
    // The pixels of a 32-bit bitmap (any of the 32-bit RGB formats); an empty canvas, on which every store is
    // discarded, for a null bitmap or any other format.
    static Canvas Of(QImage& bitmap);

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t* Row(int y) const { return pixels + ptrdiff_t(y) * stride; }
    void Store(int x, int y, TColor32 colour) const {
        if (Contains(x, y)) {
            Row(y)[x] = colour;
        }
    }

    // Lines clipped to the bitmap: a horizontal run of `length` pixels from (x, y), a vertical one down.
    void HorizontalLine(int x, int y, int length, TColor32 colour) const;
    void VerticalLine(int x, int y, int length, TColor32 colour) const;
    // A filled rectangle, clipped to the bitmap.
    void Fill(int x, int y, int width, int height, TColor32 colour) const;
    // The 17-pixel outline of sprite frames and the selection frame: (x + i, y), (x, y + i), (x + i, y + 16)
    // and (x + 16, y + i) for i 0-15; the bottom-right corner (x + 16, y + 16) stays as it was.
    void MarkerFrame(int x, int y, TColor32 colour) const;
    // White lines every `step` pixels from 0, over the whole bitmap: columns first, then rows. None at the
    // right or bottom edge.
    void Grid(int step) const;

    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0; // pixels from one row to the next
};

} // namespace korvu
