/*
 * Paints a bitmap at a whole-number magnification with overlays on top, and turns mouse positions
 * back into bitmap pixels. The setters store images and places in bitmap pixels and ask for a
 * repaint; paintEvent() does the scaling, so a change of zoom needs no new data. The control's
 * size depends on setBitmapSize() and setZoom(), not on the bitmap. Ctrl + wheel just emits a
 * signal: whoever receives it decides on the new zoom and calls setZoom().
 */
#include "ui/ImageView.h"

#include "render/TileDraw.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace korvu {

namespace {

constexpr int kWheelNotch = 120; // angleDelta of one notch of an ordinary mouse wheel (15 degrees)

} // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the background, so paintEvent() must cover every exposed pixel itself;
    // its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // moves without a button feed the status bar
}

void ImageView::setBitmap(const QImage& bitmap) {
    handed = bitmap;
    shown = Opaque(bitmap);
    update();
}

void ImageView::setBitmap(const QImage& bitmap, const QRect& changed) {
    // Copying just a part is sound only while the rest of `shown` still matches, so a first
    // bitmap, another size or format, or a failed copy takes the full path.
    if (handed.isNull() || bitmap.size() != handed.size() || bitmap.format() != handed.format() ||
        !CopyOpaque(bitmap, shown, changed)) {
        setBitmap(bitmap);
        return;
    }
    handed = bitmap;
    const QRect area = changed.intersected(bitmap.rect());
    // Size and corner are both scaled: a change at (16, 8) of 32 x 32 pixels repaints (48, 24)
    // with 96 x 96 at 3x.
    update(QRect(area.topLeft() * magnification, area.size() * magnification));
}

void ImageView::setBitmapSize(QSize size) {
    naturalSize = size;
    resize(naturalSize * magnification);
}

// The unscaled size is kept apart, so repeated zooming adds no rounding error: 512 x 512 is 1024 x
// 1024 at 2x and 512 x 512 again at 1x. A zoom of 9 becomes 4.
void ImageView::setZoom(int zoom) {
    magnification = std::clamp(zoom, kMinZoom, kMaxZoom);
    resize(naturalSize * magnification);
    update();
}

void ImageView::setZoomedPicture(const QImage& withoutGrid, int gridStep) {
    zoomedShown = withoutGrid.isNull() ? QImage() : Opaque(withoutGrid);
    zoomedGridStep = gridStep;
    update();
}

void ImageView::setZoomedPicture(const QImage& withoutGrid, int gridStep, const QRect& changed) {
    // A new grid step moves lines all over the picture, so it needs the full path even when few
    // pixels changed.
    if (zoomedShown.isNull() || withoutGrid.isNull() || gridStep != zoomedGridStep ||
        withoutGrid.size() != zoomedShown.size() || !CopyOpaque(withoutGrid, zoomedShown, changed)) {
        setZoomedPicture(withoutGrid, gridStep);
        return;
    }
    update(onScreen(changed.intersected(withoutGrid.rect())));
}

void ImageView::setPreview(const QRect& bitmapRect, const QImage& brush) {
    // The cache key tells whether it is the same image data without comparing pixels. An equal
    // picture built separately has another key and merely costs a repaint.
    if (bitmapRect == previewArea && brush.cacheKey() == previewPicture.cacheKey())
        return;
    // Only the old and the new place are painted again: the preview follows every mouse move.
    update(onScreen(previewArea).adjusted(-1, -1, 1, 1));
    previewArea = bitmapRect;
    previewPicture = brush;
    update(onScreen(previewArea).adjusted(-1, -1, 1, 1));
}

void ImageView::setHatched(const QRegion& bitmapRegion) {
    if (bitmapRegion == hatchedArea)
        return;
    hatchedArea = bitmapRegion;
    update();
}

void ImageView::setRegion(const QRect& bitmapRect) {
    if (bitmapRect == regionArea)
        return;
    // Asked for before the member changes, since the old outline must be erased too; the extra
    // pixel on each side is a margin for the frame.
    update(onScreen(regionArea).adjusted(-1, -1, 1, 1));
    regionArea = bitmapRect;
    update(onScreen(regionArea).adjusted(-1, -1, 1, 1));
}

void ImageView::setMarkedPlaces(const QList<QRect>& places) {
    if (places == marked)
        return;
    marked = places;
    update();
}

void ImageView::setPlaceholderText(const QString& text) {
    placeholder = text;
    update();
}

// Scales the size rather than the bottom-right corner, because QRect's right() is left + width -
// 1. At 4x, x 2 with width 3 becomes x 8 with width 12, screen pixels 8 to 19; scaling the corner
// 4 would stop at 16.
QRect ImageView::onScreen(const QRect& bitmapRect) const {
    return {bitmapRect.topLeft() * magnification, bitmapRect.size() * magnification};
}

void ImageView::setSelection(const QRect& bitmapRect) {
    if (bitmapRect == selected)
        return;
    selected = bitmapRect;
    update();
}

// floor() matters below zero: at 2x, widget x -1 is -0.5 and gives pixel -1, where a plain cast to
// int would give 0, a pixel inside the bitmap.
QPoint ImageView::bitmapPixel(QPointF widgetPosition) const {
    // Positions left of or above the view stay negative.
    return {int(std::floor(widgetPosition.x() / magnification)),
            int(std::floor(widgetPosition.y() / magnification))};
}

// Layers go from back to front: picture, grid lines, hatching, corner marks, preview, region,
// selection, text. Moving a block changes what covers what.
void ImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::black);
    const bool zoomed = showsZoomedPicture();
    const QImage& picture = zoomed ? zoomedShown : shown;
    if (!picture.isNull()) {
        // Each bitmap pixel becomes a square of zoom x zoom screen pixels; only the exposed part is drawn.
        const QRect source(exposed.left() / magnification, exposed.top() / magnification,
                           exposed.width() / magnification + 2, exposed.height() / magnification + 2);
        // The 2 extra pixels make up for rounding down both the start and the width. At 4x, screen
        // pixels 3 and 4 belong to bitmap pixels 0 and 1: the start is 3 / 4 = 0 and the width 2 /
        // 4 + 2 = 2, where 1 extra would lose the second. What reaches past the picture is cut
        // here.
        const QRect clipped = source.intersected(picture.rect());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(onScreen(clipped), picture, clipped);
        if (zoomed)
            paintGridLines(painter, exposed);
    }
    if (!hatchedArea.isEmpty()) {
        // The clip set below must not outlast the hatching, or the later overlays would be cut to
        // it.
        painter.save();
        QRegion area;
        for (const QRect& rect : hatchedArea)
            area += onScreen(rect);
        painter.setClipRegion(area);
        // Lines only, half transparent: the grid and a selection frame there still show.
        painter.fillRect(exposed, QBrush(QColor(128, 128, 140, 160), Qt::BDiagPattern));
        painter.restore();
    }
    if (!marked.isEmpty()) {
        // A corner of a quarter of the place: seen at a glance, the tile itself still readable.
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 64, 160));
        for (const QRect& place : marked) {
            const QRect area = onScreen(place);
            if (!area.intersects(exposed))
                continue;
            // A place 32 screen pixels wide gets a side of 8; the minimum of 3 keeps the mark
            // visible on tiny places.
            const int side = std::max(area.width() / 4, 3);
            // topRight() is the last pixel inside the rectangle, so one more reaches its true
            // right edge.
            const QPoint corner = area.topRight() + QPoint(1, 0);
            painter.drawPolygon(QPolygon({corner, corner - QPoint(side, 0), corner + QPoint(0, side)}));
        }
        // Also drops the pink brush, which drawRect() would otherwise use to fill the frames
        // below.
        painter.restore();
    }
    if (!previewArea.isEmpty()) {
        const QRect frame = onScreen(previewArea);
        if (!previewPicture.isNull()) {
            painter.save();
            // The brush may be larger than the outlined rectangle, for instance at the view's
            // edge; the clip cuts it there instead of squeezing it.
            painter.setClipRect(frame);
            painter.setOpacity(0.5);
            painter.drawImage(QRect(frame.topLeft(), previewPicture.size() * magnification), previewPicture);
            painter.restore();
        }
        painter.setPen(QPen(Qt::yellow, 1));
        // A one-pixel pen draws an outline one pixel wider and taller than its rectangle, so the
        // rectangle is shrunk to keep the line inside the area.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (!regionArea.isEmpty()) {
        const QRect frame = onScreen(regionArea);
        painter.fillRect(frame, QColor(64, 160, 255, 60)); // a tint: the tiles still show through
        painter.setPen(QPen(QColor(64, 160, 255), 1));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (!selected.isEmpty()) {
        const QRect frame = onScreen(selected);
        // Solid white first, then black dashes over it, so the frame shows on both light and dark
        // tiles.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (!placeholder.isEmpty()) {
        painter.setPen(QColor(200, 200, 200));
        // Laid out in the whole control, not the exposed part, so a partial repaint puts the text
        // in the same place.
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, placeholder);
    }
}

void ImageView::paintGridLines(QPainter& painter, const QRect& exposed) const {
    // As the bitmap's own grid: lines every step from 0, none at the right or bottom edge, white.
    if (zoomedGridStep <= 0)
        return;
    const int step = zoomedGridStep * magnification;
    const QRect area = exposed.intersected(onScreen(zoomedShown.rect()));
    painter.setPen(Qt::NoPen);
    // Starts at the grid line at or before the exposed edge. With a step of 16 x 4 = 64 and a left
    // edge of 70, that is 64, then 128; starting at 70 itself would shift the lines with each
    // partial repaint.
    for (int x = (area.left() / step) * step; x <= area.right(); x += step)
        painter.fillRect(QRect(x, area.top(), 1, area.height()), Qt::white);
    for (int y = (area.top() / step) * step; y <= area.bottom(); y += step)
        painter.fillRect(QRect(area.left(), y, area.width(), 1), Qt::white);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = bitmapPixel(event->position());
    emit mousePressed(event->button(), event->modifiers(), at.x(), at.y());
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = bitmapPixel(event->position());
    emit mouseMoved(event->buttons(), event->modifiers(), at.x(), at.y());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = bitmapPixel(event->position());
    emit mouseReleased(event->button(), event->modifiers(), at.x(), at.y());
}

void ImageView::leaveEvent(QEvent*) {
    emit mouseLeft();
}

void ImageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // Fine-grained wheels send parts of a notch, which add up here. Three deltas of 50 make 150:
    // one step is sent and 30 stays for the next event. Division rounds toward zero, so turning
    // the other way works alike.
    wheelRemainder += event->angleDelta().y();
    const int steps = wheelRemainder / kWheelNotch;
    wheelRemainder -= steps * kWheelNotch;
    if (steps != 0) {
        // Left unrounded, so the receiver knows the exact point under the pointer, taken at the
        // zoom before the change.
        const QPointF at = event->position() / magnification;
        emit zoomWheel(steps, at);
    }
    // Accepted even when no whole notch came together, so the scroll area does not scroll during a
    // Ctrl + wheel turn.
    event->accept();
}

} // namespace korvu
