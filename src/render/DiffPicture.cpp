#include "render/DiffPicture.h"

#include "gamedata/RoomGeometry.h"
#include "render/TileDraw.h"

#include <QPainter>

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

} // namespace

QImage DiffPicture(const QImage& viewA, const QImage& viewB, const RoomDiff& diff) {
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
    return picture;
}

} // namespace korvu
