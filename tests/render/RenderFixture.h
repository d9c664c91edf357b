#pragma once
// Small drawing fixtures built in code: game data whose 8x8 tiles are chosen per test, and a room on show
// whose palette colours can be read back from a pixel; pixel comparison helpers.
#include "render/RoomOnShow.h"
#include "render/TileDraw.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace korvu::test {

// The colour of value v in palette p: opaque, different for every (p, v), and readable in a failure
// message (0xFF10PPVV).
constexpr TColor32 PaletteColour(int palette, int value) {
    return 0xFF100000u | uint32_t(palette) << 8 | uint32_t(value);
}

// A tile word naming `tile` through sheet slot `slot` in `palette`, unflipped.
constexpr int32_t Word(int tile, int slot, int palette) {
    return tile | slot << 6 | palette << 10;
}

Ttile8x8 SolidTile(uint8_t value);
Ttile8x8 SinglePixelTile(int column, int row, uint8_t value);

struct RenderFixture {
    RenderFixture();

    Ttile8x8& Tile8(int sheet, int tile) { return romData.tiles8[size_t(sheet * kTilesPerSheet + tile)]; }
    // Every tile of every loaded sheet solid `value`.
    void FillAllTiles(uint8_t value);

    GameData romData;
    // What is drawn with: room.graphics.palette holds PaletteColour(p, v), the sheet slots are the defaults.
    // Its number is the editor's first room; tests that draw a room record set their own.
    RoomOnShow room;
};

TColor32 PixelAt(const QImage& image, int x, int y);
QImage Filled(int width, int height, TColor32 colour);
int CountPixels(const QImage& image, TColor32 colour);

// Where `after` differs from `before`: the bounding rectangle and how many pixels.
struct Changes {
    QRect bounds;
    int count = 0;
};
Changes ChangesBetween(const QImage& before, const QImage& after);

} // namespace korvu::test
