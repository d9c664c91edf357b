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

// Which quadrants of a layer DrawLayer draws.
enum class Quadrants { All, NotInSet, InSet };

bool Wanted(const QuadrantSet& set, Quadrants which, int row, int column) {
    return which == Quadrants::All ||
           set.test(size_t(row * kQuadrantColumns + column)) == (which == Quadrants::InSet);
}

int32_t TileAt(const WorkLayout& layout, size_t layer, int row, int column) {
    const QuadrantRef where = RefOf(QuadrantPos{column, row}, int32_t(layer) + 1);
    return layout[layer][size_t(where.cell)][size_t(where.quadrant)];
}

// The quadrant rows and columns `area` touches.
struct QuadrantRange {
    int first;
    int end;
};
QuadrantRange ColumnsOf(const RoomArea& area) {
    return {area.left / kQuadrantPixels, (area.left + area.width + kQuadrantPixels - 1) / kQuadrantPixels};
}
QuadrantRange RowsOf(const RoomArea& area) {
    return {area.top / kQuadrantPixels, (area.top + area.height + kQuadrantPixels - 1) / kQuadrantPixels};
}

// The layer's 16x16 tiles in quadrant row `row` (of the room) that lie in `area`; the painter's pixel
// (0, 0) is room pixel (area.left, area.top). With Tile16Fill::Background every pixel of them is stored.
void DrawLayerRow(TilePainter& painter, const WorkLayout& layout, size_t layer, const RoomArea& area, int row,
                  Tile16Fill fill, const QuadrantSet& set, Quadrants which) {
    const QuadrantRange columns = ColumnsOf(area);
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

// The layer's 16x16 tiles in `area`, those of the quadrants `which` picks out of `set`.
void DrawLayer(TilePainter& painter, const WorkLayout& layout, size_t layer, const RoomArea& area,
               Tile16Fill fill, const QuadrantSet& set = {}, Quadrants which = Quadrants::All) {
    const QuadrantRange rows = RowsOf(area);
    for (int row = rows.first; row < rows.end; ++row) {
        DrawLayerRow(painter, layout, layer, area, row, fill, set, which);
    }
}

// As DrawLayerRow for BG2 with the background and then for BG1 over it, but both in one pass, and BG1
// left out in the quadrants of `set`.
void DrawBothLayersRow(TilePainter& painter, const WorkLayout& layout, const RoomArea& area, int row,
                       const QuadrantSet& set) {
    const QuadrantRange columns = ColumnsOf(area);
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

// What of the base a drawing shows.
struct BaseParts {
    bool bg2;
    bool bg1;
    const std::vector<int32_t>* objects2; // null when the second list is not drawn
};

BaseParts PartsOf(uint32_t showFlags, const Troom* record) {
    const bool bg2 = (showFlags & kShowBG2) != 0;
    const bool objects2 = bg2 && (showFlags & kShowObjects) != 0 && record != nullptr;
    return {bg2, (showFlags & kShowBG1) != 0, objects2 ? &record->objects2 : nullptr};
}

// The plain drawing, a layer at a time in the order they lie: BG2 (or the background), the objects of
// the second list, BG1.
void DrawLayerByLayer(TilePainter& painter, const RoomArea& area, const WorkLayout& layout,
                      const BaseParts& parts, Tile16Fill fill) {
    if (parts.bg2) {
        // BG2 stores every pixel of the area when it has to, so the background is not stored twice.
        DrawLayer(painter, layout, kWorkLayerBG2, area, fill);
    } else if (fill == Tile16Fill::Background) {
        painter.Pixels().Fill(0, 0, area.width, area.height, kBackgroundColour);
    }
    if (parts.objects2 != nullptr) {
        DrawObjectList(painter, *parts.objects2, area.left, area.top);
    }
    if (parts.bg1) {
        DrawLayer(painter, layout, kWorkLayerBG1, area, Tile16Fill::KeepPixels);
    }
}

// The speed trick, for both layers over the background: row by row, BG1 straight after BG2 while the
// row's pixels are still in the processor's cache, except in the quadrants the second list's objects may
// draw on; there BG1 waits for the objects. What it stores is what DrawLayerByLayer stores: the objects
// touch none of the quadrants where BG1 went early.
void DrawBothLayersInOnePass(TilePainter& painter, const RoomArea& area, const WorkLayout& layout,
                             const BaseParts& parts) {
    const QuadrantSet underObjects =
        parts.objects2 != nullptr ? QuadrantsUnder(*parts.objects2) : QuadrantSet();
    const QuadrantRange rows = RowsOf(area);
    for (int row = rows.first; row < rows.end; ++row) {
        DrawBothLayersRow(painter, layout, area, row, underObjects);
    }
    if (parts.objects2 != nullptr) {
        DrawObjectList(painter, *parts.objects2, area.left, area.top);
        DrawLayer(painter, layout, kWorkLayerBG1, area, Tile16Fill::KeepPixels, underObjects,
                  Quadrants::InSet);
    }
}

} // namespace

void DrawRoomBase(const Canvas& canvas, const RoomArea& area, const GameData& data, const RoomOnShow& room,
                  const Troom* record, uint32_t showFlags, Tile16Fill fill, BaseDrawing drawing) {
    TilePainter painter(canvas, data, room.graphics);
    const BaseParts parts = PartsOf(showFlags, record);
    if (drawing == BaseDrawing::BothLayersInOnePass && parts.bg2 && parts.bg1 &&
        fill == Tile16Fill::Background) {
        DrawBothLayersInOnePass(painter, area, room.layout, parts);
    } else {
        DrawLayerByLayer(painter, area, room.layout, parts, fill);
    }
}

} // namespace korvu
