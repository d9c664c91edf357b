#include "render/TilePicker.h"

#include "render/Canvas.h"
#include "render/TileBlit.h"

#include <algorithm>
#include <limits>

namespace korvu {

namespace {

constexpr int kPlacePixels = 16; // a picker place holds one 16x16 tile
constexpr int kPickerGrid32Step = 32;
constexpr int kPickerGrid16Step = 16;

// The first tile index of `page`, kept within int32 for any page number.
int32_t PageStart(int32_t page) {
    const int64_t start = int64_t(page) * kPickerPageTiles;
    return int32_t(std::clamp<int64_t>(start, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max() - kPickerPageTiles));
}

} // namespace

void DrawTilePage(QImage& bitmap, const Tvornrom& romData, int32_t first, int32_t end) {
    TilePainter painter(bitmap, romData);
    // Negative indices name no tile; places below the bitmap never show, and stopping there keeps the
    // coordinates small whatever the range.
    const int64_t stop = std::min<int64_t>(end, romData.globals.tile16Count);
    for (int64_t i = std::max<int64_t>(first, 0); i < stop; ++i) {
        const int64_t place = i - first;
        const int64_t row = place / kPickerColumns;
        if (row * kPlacePixels >= painter.Height()) {
            break;
        }
        if (const Ttile16x16* tile = romData.Tile16(int32_t(i))) {
            painter.Tile16At(*tile, int(place % kPickerColumns) * kPlacePixels, int(row) * kPlacePixels);
        }
    }
}

void DrawPickerGrid(QImage& bitmap, int32_t gridMode) {
    if (gridMode == kGrid16) {
        Canvas::Of(bitmap).Grid(kPickerGrid16Step);
    } else if (gridMode == kGrid32) {
        Canvas::Of(bitmap).Grid(kPickerGrid32Step);
    }
}

void DrawSelectionFrame(QImage& bitmap, int32_t selectedTile, int32_t page) {
    if (selectedTile < 0 || selectedTile / kPickerPageTiles != page) {
        return;
    }
    const int32_t place = selectedTile - page * kPickerPageTiles;
    Canvas::Of(bitmap).MarkerFrame((place % kPickerColumns) * kPlacePixels,
                                   (place / kPickerColumns) * kPlacePixels, kSelectionColour);
}

QImage RenderTilePicker(const RoomSession& session) {
    QImage bitmap = NewBitmap(kPickerWidth, kPickerHeight);
    const int32_t first = PageStart(session.state.pickerPage);
    DrawTilePage(bitmap, session.romData, first, first + kPickerPageTiles);
    DrawPickerGrid(bitmap, session.state.gridMode);
    DrawSelectionFrame(bitmap, session.state.selectedTile, session.state.pickerPage);
    return bitmap;
}

} // namespace korvu
