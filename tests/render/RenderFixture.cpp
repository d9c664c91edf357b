/*
 * Builds small tiles and a known palette for drawing tests, then reads the drawn pictures back
 * pixel by pixel. Tests fill the fixture's tiles, draw with its room, and check single pixels,
 * colour counts or the differences between two pictures. The readers take each pixel as one 32-bit
 * word, so they need 32-bit images, and alpha counts in every comparison.
 */
#include "RenderFixture.h"

#include <algorithm>

namespace korvu::test {

Ttile8x8 SolidTile(uint8_t value) {
    Ttile8x8 tile;
    tile.pixels.fill(value);
    return tile;
}

Ttile8x8 SinglePixelTile(int column, int row, uint8_t value) {
    Ttile8x8 tile;
    tile.pixels[size_t(row * 8 + column)] = value;
    return tile;
}

RenderFixture::RenderFixture() {
    for (int p = 0; p < 8; ++p) {
        for (int v = 0; v < 8; ++v) {
            // Value 0 is stored as 0, not as PaletteColour(p, 0). Palette 2, value 3 goes to entry
            // 2 * 8 + 3 = 19 as 0xFF100203.
            room.graphics.palette[size_t(p * 8 + v)] = v == 0 ? 0 : PaletteColour(p, v);
        }
    }
    romData.tiles8.assign(size_t(kTiles8Count), Ttile8x8{});
}

void RenderFixture::FillAllTiles(uint8_t value) {
    romData.tiles8.assign(size_t(kTiles8Count), SolidTile(value));
}

// Coordinates aren't checked here; the caller must keep them inside the image.
TColor32 PixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

QImage Filled(int width, int height, TColor32 colour) {
    QImage image = NewBitmap(width, height);
    image.fill(colour);
    return image;
}

int CountPixels(const QImage& image, TColor32 colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        count += int(std::count(row, row + image.width(), colour));
    }
    return count;
}

// Walks the size of `before`, so `after` must be at least as large. Equal pictures give count 0
// and a null rectangle.
Changes ChangesBetween(const QImage& before, const QImage& after) {
    Changes changes;
    for (int y = 0; y < before.height(); ++y) {
        const auto* old = reinterpret_cast<const uint32_t*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const uint32_t*>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            if (old[x] != now[x]) {
                // Uniting with a null QRect gives the other rectangle, so the first difference
                // needs no special case.
                changes.bounds |= QRect(x, y, 1, 1);
                ++changes.count;
            }
        }
    }
    return changes;
}

} // namespace korvu::test
