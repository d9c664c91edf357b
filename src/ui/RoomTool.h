#pragma once
// What the room view's tools have in common: the view hands its mouse (in room pixels) and its keys to the
// tool in use, and the window ends a tool's gesture under way before anything else changes the document.
// PaintTool paints the layouts; SelectTool picks and moves the room's objects, doors and sprites.
#include <QObject>

namespace korvu {

class RoomTool : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) = 0;
    virtual void moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) = 0;
    virtual void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) = 0;
    // A key pressed over the room view: true when the key was the tool's.
    virtual bool keyPressed(int key, Qt::KeyboardModifiers modifiers) {
        (void)key;
        (void)modifiers;
        return false;
    }
    // Ends the gesture under way as a release would.
    virtual void finish() = 0;
    // The tool was put away: what it draws over the view goes.
    virtual void putAway() {}
};

} // namespace korvu
