#pragma once
// A picture control: shows a bitmap from its top-left corner on a black background, magnified 1x to 4x
// with nearest-neighbour sampling so pixels stay sharp, and reports mouse presses, moves and releases in
// bitmap pixels at every zoom. Moves keep coming while a button is held after a press, also outside the
// control (Qt's implicit grab), with positions that may be negative or past the bitmap; with no button
// held they come while the pointer is over the control.
#include <QImage>
#include <QWidget>

namespace korvu {

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;

class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    // Keeps its own copy of the bitmap (Format_ARGB32) and shows it opaque.
    void setBitmap(const QImage& bitmap);
    // The same, for a bitmap that differs from the one last handed over only within `changed` (bitmap
    // pixels): only that part is copied for the screen and painted again. While painting, this keeps
    // the work per mouse move to the quadrants the stroke reached.
    void setBitmap(const QImage& bitmap, const QRect& changed);
    // The bitmap last handed over; null until the first one.
    const QImage& bitmap() const { return handed; }

    // The size of the bitmaps this view shows at 1x; the control is that size times the zoom.
    void setBitmapSize(QSize size);
    void setZoom(int zoom); // clamped to kMinZoom..kMaxZoom
    int zoom() const { return magnification; }

    // A frame round a rectangle of bitmap pixels (the stamp being captured); an empty one shows none.
    void setSelection(const QRect& bitmapRect);
    QRect selection() const { return selected; }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // `buttons` are the buttons held during the move.
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseLeft();
    // Ctrl + wheel: `steps` notches (positive away from the user) at bitmap position `at`.
    void zoomWheel(int steps, QPointF at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint bitmapPixel(QPointF widgetPosition) const;

    QImage handed; // as handed over
    QImage shown;  // the same pixels, alpha ignored
    QSize naturalSize;
    int magnification = kMinZoom;
    QRect selected;
    int wheelRemainder = 0; // eighths of a degree not yet making a whole notch (high-resolution wheels)
};

} // namespace korvu
