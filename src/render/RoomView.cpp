#include "render/RoomView.h"

#include "render/Canvas.h"
#include "render/RoomBase.h"
#include "render/RoomOverlay.h"
#include "render/RoomViewCache.h"

namespace korvu {

namespace {

constexpr int kRoomGrid32Step = 32;
constexpr int kRoomGrid16Step = 16;

} // namespace

void DrawRoom(QImage& bitmap, const GameData& data, const RoomOnShow& room, uint32_t showFlags) {
    // Layers come from the work layout and are there even without a room record; the rest is the record's.
    const Canvas canvas = Canvas::Of(bitmap);
    const Troom* record = &room.record;
    DrawRoomBase(canvas, kWholeRoom, data, room, record, showFlags, Tile16Fill::KeepPixels);
    DrawRoomOverlay(canvas, data, room.graphics, record, showFlags);
}

void DrawRoomGrid(QImage& bitmap, GridMode grid) {
    if (const int step = GridStep(grid); step > 0) {
        Canvas::Of(bitmap).Grid(step);
    }
}

int GridStep(GridMode grid) {
    return grid == GridMode::Quadrants16 ? kRoomGrid16Step : grid == GridMode::Cells32 ? kRoomGrid32Step : 0;
}

QImage RenderRoomView(const GameData& data, const RoomOnShow& room, const ViewOptions& view) {
    QImage bitmap = RenderRoomViewWithoutGrid(data, room, view);
    DrawRoomGrid(bitmap, view.grid);
    return bitmap;
}

QImage RenderRoomViewWithoutGrid(const GameData& data, const RoomOnShow& room, const ViewOptions& view) {
    const uint32_t showFlags = view.showFlags;
    // The base changes little from one redraw to the next while painting: it comes from this thread's
    // cache, which redraws only what changed since the last redraw. Without the cache's bitmap (memory
    // short), the whole room is drawn anew into a cleared one.
    QImage bitmap(kRoomPixels, kRoomPixels, QImage::Format_ARGB32); // the base stores every pixel
    if (bitmap.isNull() || !RoomViewCache::OfThisThread().DrawBase(bitmap, data, room, showFlags)) {
        bitmap = NewBitmap(kRoomPixels, kRoomPixels); // null as well when memory is short
        DrawRoom(bitmap, data, room, showFlags);
        return bitmap;
    }
    DrawRoomOverlay(Canvas::Of(bitmap), data, room.graphics, &room.record, showFlags);
    return bitmap;
}

} // namespace korvu
