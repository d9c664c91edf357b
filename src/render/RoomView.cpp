#include "render/RoomView.h"

#include "render/Canvas.h"
#include "render/RoomBase.h"
#include "render/RoomBaseCache.h"
#include "render/RoomOverlay.h"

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

QImage RenderRoomView(const GameData& data, const RoomOnShow& room, const ViewOptions& view,
                      RoomBaseCache& cache) {
    QImage bitmap = RenderRoomViewWithoutGrid(data, room, view, cache);
    DrawRoomGrid(bitmap, view.grid);
    return bitmap;
}

QImage RenderRoomViewWithoutGrid(const GameData& data, const RoomOnShow& room, const ViewOptions& view) {
    // The base stores every pixel (the background where nothing else is), so the bitmap need not be
    // cleared first.
    QImage bitmap(kRoomPixels, kRoomPixels, QImage::Format_ARGB32);
    if (bitmap.isNull()) { // memory short
        return bitmap;
    }
    const Canvas canvas = Canvas::Of(bitmap);
    DrawRoomBase(canvas, kWholeRoom, data, room, &room.record, view.showFlags, Tile16Fill::Background);
    DrawRoomOverlay(canvas, data, room.graphics, &room.record, view.showFlags);
    return bitmap;
}

QImage RenderRoomViewWithoutGrid(const GameData& data, const RoomOnShow& room, const ViewOptions& view,
                                 RoomBaseCache& cache) {
    // The base changes little from one redraw to the next while painting: the cache redraws only what
    // changed since its last redraw.
    QImage bitmap(kRoomPixels, kRoomPixels, QImage::Format_ARGB32);
    if (bitmap.isNull() || !cache.DrawBase(bitmap, data, room, view.showFlags)) {
        return RenderRoomViewWithoutGrid(data, room, view);
    }
    DrawRoomOverlay(Canvas::Of(bitmap), data, room.graphics, &room.record, view.showFlags);
    return bitmap;
}

} // namespace korvu
