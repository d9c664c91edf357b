/*
 * Draws 16x16 tiles into fresh bitmaps, for a picker page and for the picture of a brush. Both
 * page renderers go through RenderPickerPage, which lays the tiles, the grid and the selection
 * frame over one another in that order. Page numbers outside the tile table give empty places. A
 * brush takes two passes: its tiles are drawn over a marker colour, then copied to a picture that
 * is opaque just where a tile drew.
 */
#include "render/TilePicker.h"

#include "render/Canvas.h"
#include "render/TileBlit.h"

#include <algorithm>
#include <limits>

namespace korvu {

namespace {

constexpr int kPlacePixels = kPickerPlacePixels; // a picker place holds one 16x16 tile
constexpr int kPickerGrid32Step = 32;
constexpr int kPickerGrid16Step = 16;

// The first tile index of `page`, kept within int32 for any page number.
int32_t PageStart(int32_t page) {
    // Multiplied in 64 bits, as page 5,000,000 would start at 2,660,000,000, past int32. The upper
    // bound leaves a whole page free, so that RenderPickerPage can add kPickerPageTiles to the
    // result without overflow.
    const int64_t start = int64_t(page) * kPickerPageTiles;
    return int32_t(std::clamp<int64_t>(start, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max() - kPickerPageTiles));
}

} // namespace

void DrawTilePage(QImage& bitmap, const GameData& data, const RoomGraphics& graphics, int32_t first,
                  int32_t end) {
    TilePainter painter(bitmap, data, graphics);
    // Negative indices name no tile; places below the bitmap never show, and stopping there keeps the
    // coordinates small whatever the range.
    const int64_t stop = std::min<int64_t>(end, data.Tile16Count());
    for (int64_t i = std::max<int64_t>(first, 0); i < stop; ++i) {
        // Places count from `first`, even when it is negative and the loop starts at tile 0. For
        // page -1, `first` is -532, so tile 0 gets place 532, row 38, y 608: below the picker's
        // bitmap, and nothing is drawn.
        const int64_t place = i - first;
        const int64_t row = place / kPickerColumns;
        if (row * kPlacePixels >= painter.Height()) {
            break;
        }
        if (const Ttile16x16* tile = data.Tile16(int32_t(i))) {
            painter.Tile16At(*tile, int(place % kPickerColumns) * kPlacePixels, int(row) * kPlacePixels);
        }
    }
}

void DrawPickerGrid(QImage& bitmap, GridMode grid) {
    if (grid == GridMode::Quadrants16) {
        Canvas::Of(bitmap).Grid(kPickerGrid16Step);
    } else if (grid == GridMode::Cells32) {
        Canvas::Of(bitmap).Grid(kPickerGrid32Step);
    }
}

void DrawSelectionFrame(QImage& bitmap, int32_t selectedTile, int32_t page) {
    if (selectedTile < 0 || PickerPageOf(selectedTile) != page) {
        return;
    }
    const PixelRect place = PickerPlaceOf(selectedTile);
    Canvas::Of(bitmap).MarkerFrame(place.left, place.top, kSelectionColour);
}

namespace {

QImage RenderPickerPage(const GameData& data, const RoomGraphics& graphics, const PickerChoice& picker,
                        GridMode grid) {
    QImage bitmap = NewBitmap(kPickerWidth, kPickerHeight);
    const int32_t first = PageStart(picker.page);
    DrawTilePage(bitmap, data, graphics, first, first + kPickerPageTiles);
    DrawPickerGrid(bitmap, grid);
    // The frame comes after the grid, whose lines would otherwise cut through it.
    DrawSelectionFrame(bitmap, picker.selectedTile, picker.page);
    return bitmap;
}

} // namespace

QImage RenderTilePicker(const GameData& data, const RoomGraphics& graphics, const PickerChoice& picker,
                        GridMode grid) {
    return RenderPickerPage(data, graphics, picker, grid);
}

QImage RenderTilePickerWithoutGrid(const GameData& data, const RoomGraphics& graphics,
                                   const PickerChoice& picker) {
    return RenderPickerPage(data, graphics, picker, GridMode::None);
}

int32_t TilesOnPickerPage(const GameData& data, int32_t page) {
    const int64_t first = int64_t(page) * kPickerPageTiles;
    // With 1000 tiles, page 1 holds 1000 - 532 = 468 and page 2 would hold -64, which the clamp
    // makes 0.
    return int32_t(std::clamp<int64_t>(data.Tile16Count() - first, 0, kPickerPageTiles));
}

QImage RenderBrushPicture(const GameData& data, const RoomGraphics& graphics, const Stamp& brush) {
    if (brush.columns <= 0 || brush.rows <= 0) {
        return {};
    }
    // Filled first with a value no 15-bit palette colour converts to, which marks the pixels no tile covers.
    constexpr uint32_t kUncovered = 0x00FE01FF;
    QImage picture = NewBitmap(brush.columns * kPlacePixels, brush.rows * kPlacePixels);
    // The 0 of a fresh bitmap would not do as the marker, since a tile may draw black.
    picture.fill(kUncovered);
    {
        TilePainter painter(picture, data, graphics);
        for (int32_t row = 0; row < brush.rows; ++row) {
            for (int32_t column = 0; column < brush.columns; ++column) {
                painter.Tile16NumberAt(brush.TileAt(column, row), column * kPlacePixels, row * kPlacePixels);
            }
        }
    }
    // Pixels no tile covered stay see-through, so the room shows there as it will after painting.
    QImage shown(picture.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the loop below writes just the covered ones, so the
    // rest must be cleared first.
    shown.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (from[x] != kUncovered) {
                to[x] = from[x] | 0xFF000000u;
            }
        }
    }
    return shown;
}

} // namespace korvu
