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
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // moves without a button feed the status bar
}

void ImageView::setBitmap(const QImage& bitmap) {
    handed = bitmap;
    shown = Opaque(bitmap);
    update();
}

void ImageView::setBitmap(const QImage& bitmap, const QRect& changed) {
    if (handed.isNull() || bitmap.size() != handed.size() || bitmap.format() != handed.format() ||
        !CopyOpaque(bitmap, shown, changed)) {
        setBitmap(bitmap);
        return;
    }
    handed = bitmap;
    const QRect area = changed.intersected(bitmap.rect());
    update(QRect(area.topLeft() * magnification, area.size() * magnification));
}

void ImageView::setBitmapSize(QSize size) {
    naturalSize = size;
    resize(naturalSize * magnification);
}

void ImageView::setZoom(int zoom) {
    magnification = std::clamp(zoom, kMinZoom, kMaxZoom);
    resize(naturalSize * magnification);
    update();
}

void ImageView::setSelection(const QRect& bitmapRect) {
    if (bitmapRect == selected)
        return;
    selected = bitmapRect;
    update();
}

QPoint ImageView::bitmapPixel(QPointF widgetPosition) const {
    // Positions left of or above the view stay negative.
    return {int(std::floor(widgetPosition.x() / magnification)),
            int(std::floor(widgetPosition.y() / magnification))};
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (!shown.isNull()) {
        // Each bitmap pixel becomes a square of zoom x zoom screen pixels; only the exposed part is drawn.
        const QRect exposed = event->rect();
        const QRect source(exposed.left() / magnification, exposed.top() / magnification,
                           exposed.width() / magnification + 2, exposed.height() / magnification + 2);
        const QRect clipped = source.intersected(shown.rect());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(clipped.topLeft() * magnification, clipped.size() * magnification), shown,
                          clipped);
    }
    if (!selected.isEmpty()) {
        const QRect frame(selected.topLeft() * magnification, selected.size() * magnification);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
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
    wheelRemainder += event->angleDelta().y();
    const int steps = wheelRemainder / kWheelNotch;
    wheelRemainder -= steps * kWheelNotch;
    if (steps != 0) {
        const QPointF at = event->position() / magnification;
        emit zoomWheel(steps, at);
    }
    event->accept();
}

} // namespace korvu
