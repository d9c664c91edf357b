#pragma once
// A picture control: shows a bitmap from its top-left corner on a black background, magnified 1x to 4x
// with nearest-neighbour sampling so pixels stay sharp, and reports mouse presses, moves and releases in
// bitmap pixels at every zoom. Moves keep coming while a button is held after a press, also outside the
// control (Qt's implicit grab), with positions that may be negative or past the bitmap; with no button
// held they come while the pointer is over the control.
#include <QImage>
#include <QRegion>
#include <QWidget>

namespace korvu {

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;
inline constexpr int kMaxPickerZoom = 2; // the picker's 14 tiles across still fit the window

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

    // For zooms of 2x and more: the bitmap without its grid, shown magnified with one-pixel grid lines
    // every `gridStep` bitmap pixels drawn over it, instead of the bitmap's own lines magnified into bars.
    // A null picture, or 1x, shows the bitmap itself. The variant with `changed` is setBitmap's.
    void setZoomedPicture(const QImage& withoutGrid, int gridStep);
    void setZoomedPicture(const QImage& withoutGrid, int gridStep, const QRect& changed);
    bool showsZoomedPicture() const { return magnification > kMinZoom && !zoomedShown.isNull(); }

    // Where a click would paint: an outline round `bitmapRect` with `brush` drawn half transparent inside
    // it (from its top-left, cut at the view's edges). An empty rectangle shows none.
    void setPreview(const QRect& bitmapRect, const QImage& brush);
    QRect preview() const { return previewArea; }
    const QImage& previewBrush() const { return previewPicture; }

    // Places that hold nothing (bitmap pixels), hatched over the bitmap.
    void setHatched(const QRegion& bitmapRegion);
    QRegion hatched() const { return hatchedArea; }

    // The Region tool's selection (bitmap pixels): tinted, with an outline; an empty one shows none.
    void setRegion(const QRect& bitmapRect);
    QRect region() const { return regionArea; }

    // Places (bitmap pixels) marked with a small triangle in their top-right corner: the picker's tiles that
    // no room uses.
    void setMarkedPlaces(const QList<QRect>& places);
    const QList<QRect>& markedPlaces() const { return marked; }

    // A line of text in the middle of the view, over everything (what to do while nothing is shown);
    // empty shows none.
    void setPlaceholderText(const QString& text);
    QString placeholderText() const { return placeholder; }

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
    QRect onScreen(const QRect& bitmapRect) const; // the widget pixels showing a rectangle of the bitmap
    void paintGridLines(QPainter& painter, const QRect& exposed) const;

    QImage handed; // as handed over
    QImage shown;  // the same pixels, alpha ignored
    QSize naturalSize;
    int magnification = kMinZoom;
    QRect selected;
    QImage zoomedShown; // the bitmap without grid, alpha ignored; null when none
    int zoomedGridStep = 0;
    QRect previewArea;
    QImage previewPicture;
    QRegion hatchedArea;
    QList<QRect> marked;
    QRect regionArea;
    QString placeholder;
    int wheelRemainder = 0; // eighths of a degree not yet making a whole notch (high-resolution wheels)
};

} // namespace korvu
