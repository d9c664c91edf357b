#include "render/DiffPicture.h"

#include "gamedata/RoomGeometry.h"
#include "render/TileDraw.h"

#include <QPainter>

#include <algorithm>

namespace korvu {

namespace {

constexpr QRgb kGapColour = 0xFF000000;

// The one-pixel outline of every differing quadrant of a layer, on the view placed at `left`.
void OutlineQuadrants(QPainter& painter, int32_t left, const std::vector<CellDiff>& cells, QRgb colour) {
    painter.setPen(QColor::fromRgba(colour));
    for (const CellDiff& cell : cells) {
        for (int32_t k = 0; k < 4; ++k) {
            if ((cell.quadrants & (1u << k)) == 0) {
                continue;
            }
            const PixelRect place = PixelsOf(PosOf(QuadrantRef{kLayerBG1, cell.cell, k}));
            painter.drawRect(left + place.left, place.top, place.width - 1, place.height - 1);
        }
    }
}

// The one-pixel outline of each of `record`'s items among `items`, on the view placed at `left` (an item
// reaching past the room is cut at its edge).
void OutlineItems(QPainter& painter, int32_t left, const Troom& record,
                  const std::vector<RoomItemRef>& items) {
    painter.save();
    painter.setClipRect(left, 0, kRoomPixels, kRoomPixels);
    painter.setPen(QColor::fromRgba(kDiffOutlineItem));
    for (const RoomItemRef& item : items) {
        const QRect area = ItemArea(record, item);
        if (!area.isEmpty()) {
            painter.drawRect(area.translated(left, 0).adjusted(0, 0, -1, -1));
        }
    }
    painter.restore();
}

// Entries 0 .. the longer list's end of one list whose values differ (`same` compares entry i of both).
template <class Same>
void AddChanged(std::vector<RoomItemRef>& changed, RoomItemKind kind, int32_t list, size_t countA,
                size_t countB, Same same) {
    for (size_t i = 0; i < std::max(countA, countB); ++i) {
        if (i >= countA || i >= countB || !same(i)) {
            changed.push_back({kind, list, int32_t(i)});
        }
    }
}

} // namespace

std::vector<RoomItemRef> ChangedItems(const Troom& a, const Troom& b) {
    std::vector<RoomItemRef> changed;
    for (int32_t list = 1; list <= 3; ++list) {
        const std::vector<int32_t>& listA = a.ObjectList(list);
        const std::vector<int32_t>& listB = b.ObjectList(list);
        // (P, T) pairs
        AddChanged(changed, RoomItemKind::Object, list, listA.size() / 2, listB.size() / 2, [&](size_t i) {
            return listA[2 * i] == listB[2 * i] && listA[2 * i + 1] == listB[2 * i + 1];
        });
    }
    AddChanged(changed, RoomItemKind::Door, 0, a.doors.size(), b.doors.size(),
               [&](size_t i) { return a.doors[i] == b.doors[i]; });
    AddChanged(changed, RoomItemKind::Sprite, 0, a.sprites.size(), b.sprites.size(),
               [&](size_t i) { return a.sprites[i] == b.sprites[i]; });
    return changed;
}

QImage DiffPicture(const QImage& viewA, const QImage& viewB, const RoomDiff& diff, const Troom& roomA,
                   const Troom& roomB) {
    QImage picture(2 * kRoomPixels + kDiffPictureGap, kRoomPixels, QImage::Format_RGB32);
    picture.fill(kGapColour);
    QPainter painter(&picture);
    const int32_t lefts[2] = {0, kRoomPixels + kDiffPictureGap};
    painter.drawImage(lefts[0], 0, Opaque(viewA));
    painter.drawImage(lefts[1], 0, Opaque(viewB));
    for (const int32_t left : lefts) {
        OutlineQuadrants(painter, left, diff.bg2, kDiffOutlineBG2);
        OutlineQuadrants(painter, left, diff.bg1, kDiffOutlineBG1);
    }
    const std::vector<RoomItemRef> items = ChangedItems(roomA, roomB);
    OutlineItems(painter, lefts[0], roomA, items);
    OutlineItems(painter, lefts[1], roomB, items);
    return picture;
}

} // namespace korvu
