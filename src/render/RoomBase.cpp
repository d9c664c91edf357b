#include "render/RoomBase.h"

#include "gamedata/RoomGeometry.h"
#include "render/ObjectTiles.h"

#include <algorithm>
#include <bitset>

namespace korvu {

namespace {

// Layers as the work layout indexes them.
constexpr size_t kWorkLayerBG1 = 0;
constexpr size_t kWorkLayerBG2 = 1;

// One bit per quadrant of the room (row * 32 + column).
using QuadrantSet = std::bitset<size_t(kQuadrantColumns* kQuadrantColumns)>;

// Adds the quadrants a rectangle of room pixels touches.
void AddQuadrants(QuadrantSet& set, int64_t x, int64_t y, int64_t width, int64_t height) {
    const int64_t left = std::max<int64_t>(x, 0) / kQuadrantPixels;
    const int64_t top = std::max<int64_t>(y, 0) / kQuadrantPixels;
    const int64_t right = std::min<int64_t>(x + width - 1, kRoomPixels - 1);
    const int64_t bottom = std::min<int64_t>(y + height - 1, kRoomPixels - 1);
    for (int64_t row = top; row * kQuadrantPixels <= bottom; ++row) {
        for (int64_t column = left; column * kQuadrantPixels <= right; ++column) {
            set.set(size_t(row * kQuadrantColumns + column));
        }
    }
}

// The quadrants an object list may draw on: every place of its entries' tile words, and the outline of
// unknown types.
QuadrantSet QuadrantsUnder(const std::vector<int32_t>& objects) {
    QuadrantSet set;
    for (size_t i = 0; i + 1 < objects.size(); i += 2) {
        const ObjectPlace place = ObjectPlaceOf(objects[i]);
        const int32_t type = objects[i + 1];
        const ObjectEntry& entry = ObjectEntryFor(type);
        for (int j = 0; j < kObjectEntryWords && entry[size_t(j)] != kObjectEntryEnd; ++j) {
            if (entry[size_t(j)] != kObjectEntrySkip) {
                AddQuadrants(set, place.x + ObjectWordDx(j), place.y + ObjectWordDy(j), kTilePixels,
                             kTilePixels);
            }
        }
        if (!IsKnownObjectType(type)) {
            AddQuadrants(set, place.x, place.y, kUnknownObjectMarkerSide, kUnknownObjectMarkerSide);
        }
    }
    return set;
}

// Which quadrants of a row DrawLayerRow draws.
enum class Quadrants { All, NotInSet, InSet };

bool Wanted(const QuadrantSet& set, Quadrants which, int row, int column) {
    return which == Quadrants::All ||
           set.test(size_t(row * kQuadrantColumns + column)) == (which == Quadrants::InSet);
}

int32_t TileAt(const WorkLayout& layout, size_t layer, int row, int column) {
    const QuadrantRef where = RefOf(QuadrantPos{column, row}, int32_t(layer) + 1);
    return layout[layer][size_t(where.cell)][size_t(where.quadrant)];
}

// The quadrant columns of `area` (room quadrants).
struct ColumnRange {
    int first;
    int end;
};
ColumnRange ColumnsOf(const RoomArea& area) {
    return {area.left / kQuadrantPixels, (area.left + area.width + kQuadrantPixels - 1) / kQuadrantPixels};
}

// The layer's 16x16 tiles in quadrant row `row` (of the room) that lie in `area`; the painter's pixel
// (0, 0) is room pixel (area.left, area.top). With Tile16Fill::Background every pixel of them is stored.
void DrawLayerRow(TilePainter& painter, const WorkLayout& layout, size_t layer, const RoomArea& area, int row,
                  Tile16Fill fill, const QuadrantSet& set, Quadrants which) {
    const ColumnRange columns = ColumnsOf(area);
    for (int column = columns.first; column < columns.end; ++column) {
        if (!Wanted(set, which, row, column)) {
            continue;
        }
        const int32_t tile = TileAt(layout, layer, row, column);
        const int x = kQuadrantPixels * column - area.left;
        const int y = kQuadrantPixels * row - area.top;
        if (painter.Tile16Inside(x, y)) {
            painter.Tile16NumberInside(tile, x, y, fill);
        } else { // only where an area does not follow the 16-pixel grid
            if (fill == Tile16Fill::Background) {
                painter.Pixels().Fill(x, y, kQuadrantPixels, kQuadrantPixels, kBackgroundColour);
            }
            painter.Tile16NumberAt(tile, x, y);
        }
    }
}

// As DrawLayerRow for BG2 with the background and then for BG1 over it, but both in one pass, and BG1
// left out in the quadrants of `set`.
void DrawBothLayersRow(TilePainter& painter, const WorkLayout& layout, const RoomArea& area, int row,
                       const QuadrantSet& set) {
    const ColumnRange columns = ColumnsOf(area);
    for (int column = columns.first; column < columns.end; ++column) {
        const int32_t bg2 = TileAt(layout, kWorkLayerBG2, row, column);
        const int32_t bg1 = TileAt(layout, kWorkLayerBG1, row, column);
        const bool withBG1 = Wanted(set, Quadrants::NotInSet, row, column);
        const int x = kQuadrantPixels * column - area.left;
        const int y = kQuadrantPixels * row - area.top;
        if (!painter.Tile16Inside(x, y)) { // only where an area does not follow the 16-pixel grid
            painter.Pixels().Fill(x, y, kQuadrantPixels, kQuadrantPixels, kBackgroundColour);
            painter.Tile16NumberAt(bg2, x, y);
            if (withBG1) {
                painter.Tile16NumberAt(bg1, x, y);
            }
        } else if (withBG1) {
            painter.Tile16PairInside(bg2, bg1, x, y);
        } else {
            painter.Tile16NumberInside(bg2, x, y, Tile16Fill::Background);
        }
    }
}

} // namespace

void DrawRoomBase(const Canvas& canvas, const RoomArea& area, const GameData& data, const RoomOnShow& room,
                  const Troom* record, uint32_t showFlags, Tile16Fill fill) {
    TilePainter painter(canvas, data, room.graphics);
    const WorkLayout& layout = room.layout;
    const bool bg2 = (showFlags & kShowBG2) != 0;
    const bool bg1 = (showFlags & kShowBG1) != 0;
    const bool objects2 = bg2 && (showFlags & kShowObjects) != 0 && record != nullptr;
    if (!bg2 && fill == Tile16Fill::Background) {
        painter.Pixels().Fill(0, 0, area.width, area.height, kBackgroundColour);
    }
    // Row by row, BG1 straight after BG2 while the row's pixels are still in the processor's cache. The
    // objects of the second list lie between the layers: where they draw, BG1 waits for them.
    const QuadrantSet underObjects = objects2 ? QuadrantsUnder(record->objects2) : QuadrantSet();
    const int firstRow = area.top / kQuadrantPixels;
    const int endRow = (area.top + area.height + kQuadrantPixels - 1) / kQuadrantPixels;
    for (int row = firstRow; row < endRow; ++row) {
        if (bg2 && bg1 && fill == Tile16Fill::Background) {
            DrawBothLayersRow(painter, layout, area, row, underObjects);
            continue;
        }
        if (bg2) {
            // BG2 stores every pixel of the area when it has to, so the background is not stored twice.
            DrawLayerRow(painter, layout, kWorkLayerBG2, area, row, fill, underObjects, Quadrants::All);
        }
        if (bg1) {
            DrawLayerRow(painter, layout, kWorkLayerBG1, area, row, Tile16Fill::KeepPixels, underObjects,
                         Quadrants::NotInSet);
        }
    }
    if (objects2) {
        DrawObjectList(painter, record->objects2, area.left, area.top);
        for (int row = firstRow; row < endRow && bg1; ++row) {
            DrawLayerRow(painter, layout, kWorkLayerBG1, area, row, Tile16Fill::KeepPixels, underObjects,
                         Quadrants::InSet);
        }
    }
}

} // namespace korvu
