#pragma once
// The room view's Select tool: it picks the topmost shown item under a click (render/RoomItems), keeps it
// as the selection, moves it by dragging (on its kind's grid) or with the arrow keys, and steps through the
// room's items with Tab. A drag shows its move at once, made through the document; its end comes out as one
// finished move (moveFinished) that the window asks about when the table is shared and makes one undo
// step of. An arrow key's step comes out as an edit to make (editRequested), as a header box's does.
#include "render/RoomItems.h"
#include "ui/RoomTool.h"
#include "view/DocumentView.h"

#include <QObject>
#include <QPoint>

#include <optional>

namespace korvu {

class SelectTool final : public RoomTool {
    Q_OBJECT

public:
    explicit SelectTool(DocumentView& shown, QObject* parent = nullptr);

    const std::optional<RoomItemRef>& selection() const { return selected; }
    // Selects `item` (none clears the selection); selectionChanged when it differs.
    void select(const std::optional<RoomItemRef>& item);
    // The room pixels the selection covers; empty without one.
    QRect selectionArea() const;
    // Ends the drag under way as a release would.
    void finish() override;
    // Another room or image is on show: the selection and any drag under way are dropped, without a step
    // (the room's pending edits, the drag's moves among them, were saved or dropped with the room).
    void forget();

    // The room view's mouse, in room pixels.
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    // Arrow keys, Tab and Shift+Tab, Delete: true when the key was the tool's.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers) override;

signals:
    void selectionChanged();
    // A finished drag: `made` is made; `undo` puts the item back as it stood before the drag.
    void moveFinished(const korvu::ContentEdit& made, const korvu::ContentEdit& undo);
    // An arrow key's step, not made yet.
    void editRequested(const korvu::ContentEdit& edit);
    // Why a key or a drag did nothing, for the status bar.
    void refused(const QString& text);

private:
    DocumentView& shown;
    std::optional<RoomItemRef> selected;
    // The drag under way: where it started and what it has made so far.
    bool dragging = false;
    QPoint dragStart;
    Troom dragFrom; // the room's record as the drag found it: moves are measured from there
    std::optional<ContentEdit> dragMade;
    std::optional<ContentEdit> dragUndo; // the first move's undo: the item as it stood
};

} // namespace korvu
