#pragma once
// A picture control: shows a bitmap unscaled from its top-left corner on a black background, and reports
// mouse presses and moves in bitmap pixels. Moves keep coming while a button is held after a press, also
// outside the control (Qt's implicit grab), with positions that may be negative or past the bitmap.
#include <QImage>
#include <QWidget>

namespace korvu {

class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    // Keeps its own copy of the bitmap (Format_ARGB32) and shows it opaque.
    void setBitmap(const QImage& bitmap);
    // The bitmap last handed over; null until the first one.
    const QImage& bitmap() const { return handed; }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // `buttons` are the buttons held during the move.
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage handed; // as handed over
    QImage shown;  // the same pixels, alpha ignored
};

} // namespace korvu
