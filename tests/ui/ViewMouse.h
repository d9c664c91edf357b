#pragma once
// Mouse events on one of the window's views as the platform delivers them to the window, so that Qt
// routes them (and its implicit grab applies) as for a real mouse. Positions are bitmap pixels of the
// view; at a zoom above 1x the event goes to the middle of the screen pixels that show the bitmap pixel,
// and a press first scrolls the view's scroll area so that the pixel is in sight.
#include "ui/ImageView.h"

#include <QScrollArea>
#include <QTest>
#include <QWindow>

namespace korvu::test {

struct ViewMouse {
    QWidget* window = nullptr;
    ImageView* view = nullptr;

    QPoint inWindow(QPoint pixel) const {
        const int zoom = view->zoom();
        return view->mapTo(window, pixel * zoom + QPoint(zoom / 2, zoom / 2));
    }
    void reveal(QPoint pixel) const {
        for (QWidget* up = view->parentWidget(); up != nullptr; up = up->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                const QPoint at = pixel * view->zoom();
                if (view->rect().contains(at))
                    scroll->ensureVisible(at.x(), at.y(), 8, 8);
                return;
            }
    }
    void press(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers modifiers = {}) const {
        reveal(pixel);
        QTest::mousePress(window->windowHandle(), button, modifiers, inWindow(pixel));
    }
    void move(QPoint pixel) const { QTest::mouseMove(window->windowHandle(), inWindow(pixel)); }
    void release(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::mouseRelease(window->windowHandle(), button, modifiers, inWindow(pixel));
    }
    void click(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers modifiers = {}) const {
        press(button, pixel, modifiers);
        release(button, pixel, modifiers);
    }
    // Presses at the first point, moves through the others and releases at the last.
    void drag(Qt::MouseButton button, std::initializer_list<QPoint> pixels) const {
        press(button, *pixels.begin());
        for (const QPoint& pixel : pixels)
            move(pixel);
        release(button, *(pixels.end() - 1));
    }
};

} // namespace korvu::test
