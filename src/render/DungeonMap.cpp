/*
 * Draws all rooms as shrunken thumbnails on one numbered grid, and separately draws arrows for the
 * links between rooms. The grid arithmetic in MapThumbnailRect is shared by drawing, labelling,
 * link arrows and MapRoomAt, so a change of layout there must be matched in MapSize and MapRoomAt.
 * RenderDungeonMap checks the scale, allocates the picture, lets RenderEveryRoom feed each view
 * through ShrinkInto into its own place, and writes the numbers once that has succeeded.
 * DrawMapLinks works on a painter the caller supplies, in the map's pixel coordinates and at the
 * same scale.
 */
#include "render/DungeonMap.h"

#include "gamedata/RoomGeometry.h"
#include "render/TileDraw.h"
#include "rom/RomOffsets.h"

#include <QFont>
#include <QPainter>

#include <QLineF>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvu {

namespace {

constexpr int32_t kRoomCount = offsets::kRoomCount;
// Rounds up, so a last row that is only partly filled still gets its height.
constexpr int32_t kMapRows = (kRoomCount + kMapColumns - 1) / kMapColumns; // 9
constexpr int32_t kLabelPadding = 1;   // pixels of backing around a room number
constexpr int32_t kLabelMinPixels = 8; // the number's font size stays readable on 64-pixel thumbnails
constexpr int32_t kLabelMaxPixels = 14;
constexpr int32_t kLabelFraction = 8; // font size: an eighth of the thumbnail, within those bounds
constexpr QRgb kLabelText = 0xFFFFFFFF;
constexpr QRgb kLabelBacking = 0xFF000000;

// The room's number over a black backing in the thumbnail's top-left corner.
void DrawRoomNumber(QPainter& painter, int32_t room, const QRect& thumbnail) {
    const QString text = QString::number(room);
    const QRect bounds = painter.fontMetrics().boundingRect(text);
    // The width follows the digits, but the height comes from the font, so the backings of all
    // rooms are equally tall.
    const QRect backing(thumbnail.topLeft(), QSize(bounds.width() + 2 * kLabelPadding,
                                                   painter.fontMetrics().height() + 2 * kLabelPadding));
    painter.fillRect(backing, QColor::fromRgba(kLabelBacking));
    painter.setPen(QColor::fromRgba(kLabelText));
    painter.drawText(backing, Qt::AlignCenter, text);
}

} // namespace

// Other functions here divide by the scale without checking it, so callers test it with this
// first. The three values divide a 512-pixel room exactly, into sides of 256, 128 and 64.
bool IsMapScale(int32_t scale) {
    return scale == 2 || scale == 4 || scale == 8;
}

int32_t MapThumbnailSide(int32_t scale) {
    return kRoomPixels / scale;
}

QSize MapSize(int32_t scale) {
    // A step is a thumbnail plus the gap after it; the extra gap in front closes the grid's left
    // and top edges.
    const int32_t step = MapThumbnailSide(scale) + kMapGap;
    return {kMapGap + kMapColumns * step, kMapGap + kMapRows * step};
}

QRect MapThumbnailRect(int32_t room, int32_t scale) {
    const int32_t side = MapThumbnailSide(scale);
    const int32_t step = side + kMapGap;
    return {kMapGap + (room % kMapColumns) * step, kMapGap + (room / kMapColumns) * step, side, side};
}

int32_t MapRoomAt(QPoint point, int32_t scale) {
    // Tested before dividing, because integer division truncates towards zero and would put -1 in
    // column 0.
    if (point.x() < 0 || point.y() < 0) {
        return -1;
    }
    const int32_t step = MapThumbnailSide(scale) + kMapGap;
    const int32_t room = (point.y() / step) * kMapColumns + point.x() / step;
    // Right of the last column the sum would name a room of the next row, and the last row may
    // have places without a room.
    if (point.x() / step >= kMapColumns || room >= kRoomCount) {
        return -1;
    }
    // Each step begins with its gap, so a point can divide to a valid room and still lie between
    // thumbnails; that gives -1 too.
    return MapThumbnailRect(room, scale).contains(point) ? room : -1;
}

QImage Thumbnail(const QImage& view, int32_t scale) {
    QImage thumbnail(view.width() / scale, view.height() / scale, QImage::Format_RGB32);
    ShrinkInto(view, scale, thumbnail.bits(), thumbnail.bytesPerLine());
    return thumbnail;
}

// Averages each scale x scale block of the view into one pixel. The caller owns the memory at
// `rows` and must provide height / scale rows, `stride` bytes apart; the stride may be that of a
// larger picture, which lets a thumbnail be written in place. Pixels left over at the right or
// bottom, when the size is no multiple of the scale, are dropped.
void ShrinkInto(const QImage& view, int32_t scale, uchar* rows, qsizetype stride) {
    // The colour bits as they are: the room view leaves the alpha byte 0, and no conversion may weigh it.
    const QImage source = Opaque(view);
    const int32_t width = source.width() / scale, height = source.height() / scale;
    const uint32_t count = uint32_t(scale * scale);
    for (int32_t y = 0; y < height; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(rows + y * stride);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t red = 0, green = 0, blue = 0;
            for (int32_t dy = 0; dy < scale; ++dy) {
                const QRgb* in =
                    reinterpret_cast<const QRgb*>(source.constScanLine(y * scale + dy)) + x * scale;
                for (int32_t dx = 0; dx < scale; ++dx) {
                    red += uint32_t(qRed(in[dx]));
                    green += uint32_t(qGreen(in[dx]));
                    blue += uint32_t(qBlue(in[dx]));
                }
            }
            // Adding half the count rounds to nearest: at scale 2 a red sum of 10 gives (10 + 2) /
            // 4 = 3, where plain division gives 2. qRgb also sets alpha to 0xFF.
            out[x] = qRgb(int((red + count / 2) / count), int((green + count / 2) / count),
                          int((blue + count / 2) / count));
        }
    }
}

DungeonMap RenderDungeonMap(const TsnesROM& image, const ExportOptions& options, int32_t scale,
                            const ExportProgress& progress) {
    GameData data;
    // The game data gets a TsnesROM of its own, since LoadImage takes ownership; a failed load
    // returns its error without a picture.
    const LoadResult loaded = data.LoadImage(std::make_unique<TsnesROM>(image.data, image.FileName()));
    if (!loaded.ok) {
        DungeonMap map;
        map.result.error = loaded.error;
        return map;
    }
    return RenderDungeonMap(data, options, scale, progress);
}

DungeonMap RenderDungeonMap(const GameData& data, const ExportOptions& options, int32_t scale,
                            const ExportProgress& progress) {
    DungeonMap map;
    // Has to come before MapSize, which divides by the scale.
    if (!IsMapScale(scale)) {
        map.result.error = "the map's scale must be 2, 4 or 8";
        return map;
    }
    // Each room's thumbnail goes straight into its place of the map as its worker draws it, so only the
    // rooms being drawn are held at once. The rows are taken once, here: a worker writing through
    // QImage's own accessors would have it check for sharing (a write to its counters) on every thread.
    map.picture = QImage(MapSize(scale), QImage::Format_RGB32);
    if (map.picture.isNull()) {
        map.result.error = "not enough memory for the map";
        return map;
    }
    map.picture.fill(kMapBackground);
    uchar* const rows = map.picture.bits();
    const qsizetype stride = map.picture.bytesPerLine();
    // Workers need no lock here, since the places of different rooms never overlap. The sink holds
    // a bare pointer into map.picture, so the picture must not be replaced or resized until
    // RenderEveryRoom returns. The offset is in bytes, hence the pixel size on x.
    const RoomPictureSink keep = [rows, stride, scale](int32_t room, const QImage& view, std::string*) {
        const QRect place = MapThumbnailRect(room, scale);
        ShrinkInto(view, scale, rows + place.y() * stride + place.x() * qsizetype(sizeof(QRgb)), stride);
        return true;
    };
    map.result = RenderEveryRoom(data, options, keep, progress);
    // A failed run drops the partly filled picture and keeps only the result.
    if (!map.result.ok) {
        map.picture = QImage();
        return map;
    }
    QPainter painter(&map.picture);
    QFont font = painter.font();
    // Scales 2, 4 and 8 ask for 32, 16 and 8 pixels, which the bounds turn into 14, 14 and 8.
    font.setPixelSize(std::clamp(MapThumbnailSide(scale) / kLabelFraction, kLabelMinPixels, kLabelMaxPixels));
    painter.setFont(font);
    for (int32_t room = 0; room < kRoomCount; ++room) {
        DrawRoomNumber(painter, room, MapThumbnailRect(room, scale));
    }
    return map;
}

namespace {

constexpr qreal kLinkPenPixels = 2;   // the arrow's line width
constexpr qreal kArrowHeadPixels = 9; // its head's length
constexpr qreal kArrowHeadHalfWidth = 4;
constexpr qreal kLinkSideStep = 3;        // an arrow runs this far to the right of the line between the rooms
constexpr QRgb kLinkOutline = 0xFF000000; // under each arrow and mark, so they read over any room

void DrawArrow(QPainter& painter, QPointF from, QPointF to, QColor colour) {
    const QLineF line(from, to);
    // Too short to hold the head; this also keeps a zero length out of the division below.
    if (line.length() < kArrowHeadPixels)
        return;
    const QPointF along = (to - from) / line.length();
    // A quarter turn with y pointing down: heading right (1, 0) gives (0, 1), which is down the
    // screen and so the arrow's right.
    const QPointF right(-along.y(), along.x());
    const QPointF base = to - along * kArrowHeadPixels;
    const QPolygonF head({to, base + right * kArrowHeadHalfWidth, base - right * kArrowHeadHalfWidth});
    // The wider black pass goes first and the coloured one covers its middle, leaving one pixel of
    // outline on either side. The shaft stops at the head's base so that it cannot blunt the tip.
    for (const bool outline : {true, false}) {
        const QColor pen = outline ? QColor::fromRgba(kLinkOutline) : colour;
        painter.setPen(QPen(pen, outline ? kLinkPenPixels + 2 : kLinkPenPixels, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(from, base));
        painter.setBrush(pen);
        painter.drawPolygon(head);
    }
}

} // namespace

// Expects a destination of 0 or more. A room that leads to itself counts as no link, which also
// means a drawn link joins two different centres.
LinkKind LinkKindOf(int32_t from, int32_t destination) {
    if (destination == kNoLink || destination == from)
        return LinkKind::None;
    return destination < kRoomCount ? LinkKind::Room : LinkKind::BadRoom;
}

const char* LinkByteName(int32_t byte) {
    static constexpr const char* kNames[kLinkBytes] = {"H/W", "Stair1", "Stair2", "ST3 DL"};
    return byte >= 0 && byte < kLinkBytes ? kNames[byte] : "";
}

void DrawMapLinks(QPainter& painter, const std::vector<RoomLinks>& rooms, int32_t scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // At scale 4 a thumbnail is 128 pixels wide and the arrow stops 32 before the centre.
    const qreal inset = MapThumbnailSide(scale) / 4.0; // an arrow ends short of its room's centre
    for (const RoomLinks& links : rooms) {
        if (links.room < 0 || links.room >= kRoomCount)
            continue;
        // QRectF gives the true middle, 32 on a 64-pixel side, where QRect's integer centre would
        // give 31.
        const QPointF from = QRectF(MapThumbnailRect(links.room, scale)).center();
        for (int32_t byte = 0; byte < kLinkBytes; ++byte) {
            const int32_t to = links.destinations[size_t(byte)];
            if (LinkKindOf(links.room, to) != LinkKind::Room)
                continue;
            const QPointF centre = QRectF(MapThumbnailRect(to, scale)).center();
            const QLineF line(from, centre);
            const QPointF along = (centre - from) / line.length();
            // The side follows the direction, so links running both ways between two rooms lie 6
            // pixels apart instead of on one another. Links of one room to the same destination do
            // coincide, and the later byte's arrow covers the earlier.
            const QPointF side = QPointF(-along.y(), along.x()) * kLinkSideStep;
            DrawArrow(painter, from + side, centre - along * inset + side,
                      QColor::fromRgba(byte == 0 ? kWarpLinkColour : kStairLinkColour));
        }
    }
    // The marks last, over every arrow.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const RoomLinks& links : rooms) {
        if (links.room < 0 || links.room >= kRoomCount)
            continue;
        // One mark per room, however many of its links are bad.
        const bool bad = std::any_of(links.destinations.begin(), links.destinations.end(), [&](uint8_t to) {
            return LinkKindOf(links.room, to) == LinkKind::BadRoom;
        });
        if (!bad)
            continue;
        const QRect place = MapThumbnailRect(links.room, scale);
        // QRect::bottom() is the last row inside the rectangle, so the 1 makes the mark end flush
        // with the thumbnail. The bottom-left corner keeps it away from the room number at the
        // top.
        const QRect mark(place.left(), place.bottom() + 1 - kBadLinkMarkPixels, kBadLinkMarkPixels,
                         kBadLinkMarkPixels);
        painter.fillRect(mark, QColor::fromRgba(kLinkOutline));
        painter.fillRect(mark.adjusted(1, 1, -1, -1), QColor::fromRgba(kBadLinkMarkColour));
        painter.setPen(QColor::fromRgba(kLinkOutline));
        QFont font = painter.font();
        font.setPixelSize(kBadLinkMarkPixels - 2);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
    }
    painter.restore();
}

} // namespace korvu
