#pragma once
// The room view's Select tool: it picks the topmost shown item under a click (render/RoomItems), keeps it
// as the selection, moves it by dragging (on its kind's grid) or with the arrow keys, and steps through the
// room's items with Tab. A drag shows its move at once, made through the document; its end comes out as one
// finished move (moveFinished) that the window asks about when the table is shared and makes one undo
// step of. An arrow key's step comes out as an edit to make (editRequested), as a header box's does, and so
// do Delete (the selection removed), Ctrl+D (duplicated after itself), Ctrl+1, Ctrl+2 and Ctrl+3 (an
// object in the edit layer's list, a door on the nearest wall slot, a sprite, added at the pointer with the
// type last selected); Page Up and Page Down move the selection earlier or later in its list (later entries
// are drawn on top) as two edits of one step (editsRequested). copy() keeps the selected item as it stands;
// paste() adds it at the end of its list in the room on show (this room or another), where it was.
#include "render/RoomItems.h"
#include "ui/RoomTool.h"
#include "view/DocumentView.h"

#include <QObject>
#include <QPoint>

#include <optional>
#include <vector>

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
    // The selection dropped when its list no longer holds it.
    void dropIfGone();

    // The room view's mouse, in room pixels.
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    // Arrow keys, Tab and Shift+Tab, Delete, Ctrl+D, Ctrl+1-3, Page Up and Page Down: true when the key
    // was the tool's.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers) override;
    // The Edit menu's Copy and Paste while this tool is chosen.
    void copy();
    void paste();

signals:
    void selectionChanged();
    // A finished drag: `made` is made; `undo` puts the item back as it stood before the drag.
    void moveFinished(const korvu::ContentEdit& made, const korvu::ContentEdit& undo);
    // An arrow key's step, a removal, a duplicate or an added item, not made yet.
    void editRequested(const korvu::ContentEdit& edit);
    // Edits that make one step together, named for the history.
    void editsRequested(const QString& name, const std::vector<korvu::ContentEdit>& edits);
    // Why a key or a drag did nothing, for the status bar.
    void refused(const QString& text);

private:
    // Ctrl+D, Ctrl+1-3, Page Up and Page Down.
    bool listKeyPressed(int key, bool control);
    // The edit that puts the selected item, as it stands, at `index` of its list.
    ContentEdit CopyOfSelectionAt(int32_t index) const;
    int32_t ListLength(const RoomItemRef& ref) const;

    DocumentView& shown;
    QPoint pointer; // where the pointer last was over the room, for Insert
    // The types of the last object and door and the number of the last sprite selected: what Insert adds.
    int32_t lastObjectType = 0;
    int32_t lastDoorType = 0;
    int32_t lastSpriteNumber = 0;
    std::optional<RoomItemRef> selected;
    // The item copied: the edit that inserts it, its index set at each paste to the end of its list.
    std::optional<ContentEdit> copied;
    RoomItemKind copiedKind = RoomItemKind::Object;
    int32_t copiedList = 0;
    // The drag under way: where it started and what it has made so far.
    bool dragging = false;
    QPoint dragStart;
    Troom dragFrom; // the room's record as the drag found it: moves are measured from there
    std::optional<ContentEdit> dragMade;
    std::optional<ContentEdit> dragUndo; // the first move's undo: the item as it stood
};

} // namespace korvu
