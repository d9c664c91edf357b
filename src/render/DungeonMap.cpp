#include "render/DungeonMap.h"

#include "gamedata/RoomGeometry.h"
#include "render/TileDraw.h"
#include "rom/RomOffsets.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace korvu {

namespace {

constexpr int32_t kRoomCount = offsets::kRoomCount;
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
    const QRect backing(thumbnail.topLeft(), QSize(bounds.width() + 2 * kLabelPadding,
                                                   painter.fontMetrics().height() + 2 * kLabelPadding));
    painter.fillRect(backing, QColor::fromRgba(kLabelBacking));
    painter.setPen(QColor::fromRgba(kLabelText));
    painter.drawText(backing, Qt::AlignCenter, text);
}

} // namespace

bool IsMapScale(int32_t scale) {
    return scale == 2 || scale == 4 || scale == 8;
}

int32_t MapThumbnailSide(int32_t scale) {
    return kRoomPixels / scale;
}

QSize MapSize(int32_t scale) {
    const int32_t step = MapThumbnailSide(scale) + kMapGap;
    return {kMapGap + kMapColumns * step, kMapGap + kMapRows * step};
}

QRect MapThumbnailRect(int32_t room, int32_t scale) {
    const int32_t side = MapThumbnailSide(scale);
    const int32_t step = side + kMapGap;
    return {kMapGap + (room % kMapColumns) * step, kMapGap + (room / kMapColumns) * step, side, side};
}

int32_t MapRoomAt(QPoint point, int32_t scale) {
    if (point.x() < 0 || point.y() < 0) {
        return -1;
    }
    const int32_t step = MapThumbnailSide(scale) + kMapGap;
    const int32_t room = (point.y() / step) * kMapColumns + point.x() / step;
    if (point.x() / step >= kMapColumns || room >= kRoomCount) {
        return -1;
    }
    return MapThumbnailRect(room, scale).contains(point) ? room : -1;
}

QImage Thumbnail(const QImage& view, int32_t scale) {
    QImage thumbnail(view.width() / scale, view.height() / scale, QImage::Format_RGB32);
    ShrinkInto(view, scale, thumbnail.bits(), thumbnail.bytesPerLine());
    return thumbnail;
}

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
            out[x] = qRgb(int((red + count / 2) / count), int((green + count / 2) / count),
                          int((blue + count / 2) / count));
        }
    }
}

DungeonMap RenderDungeonMap(const TsnesROM& image, const ExportOptions& options, int32_t scale,
                            const ExportProgress& progress) {
    GameData data;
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
    const RoomPictureSink keep = [rows, stride, scale](int32_t room, const QImage& view, std::string*) {
        const QRect place = MapThumbnailRect(room, scale);
        ShrinkInto(view, scale, rows + place.y() * stride + place.x() * qsizetype(sizeof(QRgb)), stride);
        return true;
    };
    map.result = RenderEveryRoom(data, options, keep, progress);
    if (!map.result.ok) {
        map.picture = QImage();
        return map;
    }
    QPainter painter(&map.picture);
    QFont font = painter.font();
    font.setPixelSize(std::clamp(MapThumbnailSide(scale) / kLabelFraction, kLabelMinPixels, kLabelMaxPixels));
    painter.setFont(font);
    for (int32_t room = 0; room < kRoomCount; ++room) {
        DrawRoomNumber(painter, room, MapThumbnailRect(room, scale));
    }
    return map;
}

} // namespace korvu
