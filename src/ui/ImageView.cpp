#include "ui/ImageView.h"

#include "render/TileDraw.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace korvu {

namespace {

// The bitmap pixel under a widget position; positions left of or above the view stay negative.
QPoint BitmapPixel(const QMouseEvent* event) {
    const QPointF at = event->position();
    return {int(std::floor(at.x())), int(std::floor(at.y()))};
}

} // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::setBitmap(const QImage& bitmap) {
    handed = bitmap;
    shown = Opaque(bitmap);
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!shown.isNull())
        painter.drawImage(QPoint(0, 0), shown);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = BitmapPixel(event);
    emit mousePressed(event->button(), event->modifiers(), at.x(), at.y());
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = BitmapPixel(event);
    emit mouseMoved(event->buttons(), event->modifiers(), at.x(), at.y());
}

} // namespace korvu
