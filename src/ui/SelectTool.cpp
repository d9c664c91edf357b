/*
 * Turns the mouse and keys over the room view into a selection and into edits of the room's
 * objects, doors and sprites. A drag applies its edits to the shown document directly as the mouse
 * moves, and finish() reports the whole drag as one move with one undo. Keys, copy and paste
 * instead ask for edits by signal and then compare list lengths to learn whether an add or a
 * removal took place, so the receiver has to apply the edit during the emit. Most actions call
 * finish() first, so that a drag under way is reported before the next change.
 */
#include "ui/SelectTool.h"

#include <QApplication>

#include <algorithm>

namespace korvu {

namespace {

// A room pixel on a grid of `step`, inside the room.
int32_t Snapped(int value, int32_t step, int32_t last) {
    // Whole-number division drops the remainder: 77 on a step of 8 gives 72. The clamp catches a
    // pointer outside the room.
    return std::clamp(value / step * step, 0, last);
}

} // namespace

SelectTool::SelectTool(DocumentView& shown, QObject* parent) : RoomTool(parent), shown(shown) {}

void SelectTool::select(const std::optional<RoomItemRef>& item) {
    // Selecting the same item again sends no signal and does not end a drag, which is why callers
    // that need the drag ended call finish() themselves.
    if (item == selected) {
        return;
    }
    finish();
    selected = item;
    // What Insert adds next: the kind's type as last selected.
    if (selected && shown.IsOpen()) {
        const Troom& record = shown.Room().record;
        if (selected->kind == RoomItemKind::Object) {
            // The list is read as two entries per object with the type second, so the object at
            // index 3 has its type at entry 7.
            lastObjectType = record.ObjectList(selected->list)[size_t(2 * selected->index + 1)];
        } else if (selected->kind == RoomItemKind::Door) {
            lastDoorType = DoorWord{uint32_t(record.doors[size_t(selected->index)])}.Type();
        } else {
            lastSpriteNumber = record.sprites[size_t(selected->index)].number;
        }
    }
    emit selectionChanged();
}

int32_t SelectTool::ListLength(const RoomItemRef& ref) const {
    const Troom& record = shown.Room().record;
    switch (ref.kind) {
    case RoomItemKind::Object:
        // Object lists are numbered from 1, the array that holds them from 0.
        return int32_t(record.objectBytes[size_t(ref.list - 1)].size());
    case RoomItemKind::Door:
        return int32_t(record.doors.size());
    case RoomItemKind::Sprite:
        return int32_t(record.sprites.size());
    }
    return 0;
}

// Needs a selection. The index says where the copy is to be inserted, not which item is copied,
// and the item's stored data is taken over unchanged.
ContentEdit SelectTool::CopyOfSelectionAt(int32_t index) const {
    const Troom& record = shown.Room().record;
    const RoomItemRef& ref = *selected;
    switch (ref.kind) {
    case RoomItemKind::Object:
        return ObjectInsert{ref.list, index, record.objectBytes[size_t(ref.list - 1)][size_t(ref.index)]};
    case RoomItemKind::Door:
        return DoorInsert{index, uint32_t(record.doors[size_t(ref.index)])};
    case RoomItemKind::Sprite:
        return SpriteInsert{index, record.sprites[size_t(ref.index)]};
    }
    return {};
}

// Returns true when the key was meant for a list, even if the edit was refused, so that the key is
// not handled a second time.
bool SelectTool::listKeyPressed(int key, bool control) {
    const auto removal = [](const RoomItemRef& ref) -> ContentEdit {
        switch (ref.kind) {
        case RoomItemKind::Object:
            return ObjectRemove{ref.list, ref.index};
        case RoomItemKind::Door:
            return DoorRemove{ref.index};
        case RoomItemKind::Sprite:
            return SpriteRemove{ref.index};
        }
        return {};
    };
    // Selects entry `index` of `ref`'s list once an edit added it (a refused edit leaves the list as it was,
    // and the selection where it was).
    const auto selectAdded = [this](RoomItemRef ref, int32_t lengthBefore, int32_t index) {
        if (ListLength(ref) != lengthBefore) {
            ref.index = index;
            select(ref);
        }
    };
    if (control && (key == Qt::Key_1 || key == Qt::Key_2 || key == Qt::Key_3)) {
        finish();
        RoomItemRef added;
        ContentEdit edit;
        if (key == Qt::Key_1) {
            added = {RoomItemKind::Object, shown.Options().editLayer == kLayerBG2 ? 2 : 1, 0};
            // The new object goes where the mouse was last pressed or moved over the view.
            edit = ObjectAdd{added.list, Snapped(pointer.x(), kObjectGridPixels, kObjectLastPlace),
                             Snapped(pointer.y(), kObjectGridPixels, kObjectLastPlace), lastObjectType};
        } else if (key == Qt::Key_2) {
            added = {RoomItemKind::Door, 0, 0};
            const DoorPlace place = NearestDoorPlace(pointer);
            edit = DoorAdd{place.direction, place.slot, lastDoorType};
        } else {
            added = {RoomItemKind::Sprite, 0, 0};
            edit = SpriteAdd{Snapped(pointer.x(), kSpriteStepPixels, kSpriteLastPlace),
                             Snapped(pointer.y(), kSpriteStepPixels, kSpriteLastPlace), lastSpriteNumber};
        }
        // The old length is also the index of an entry added at the end: in a list of 5 the new
        // one is entry 5.
        const int32_t before = ListLength(added);
        emit editRequested(edit);
        selectAdded(added, before, before);
        return true;
    }
    if (!selected) {
        return false;
    }
    // A copy, because the calls below can change the selection while its old place is still
    // needed.
    const RoomItemRef ref = *selected;
    const int32_t length = ListLength(ref);
    if (control && key == Qt::Key_D) {
        finish();
        emit editRequested(CopyOfSelectionAt(ref.index + 1));
        selectAdded(ref, length, ref.index + 1);
        return true;
    }
    if (!control && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        finish();
        const int32_t to = ref.index + (key == Qt::Key_PageUp ? -1 : 1);
        if (to < 0 || to >= length) {
            emit refused(key == Qt::Key_PageUp ? QStringLiteral("The item is first in its list already")
                                               : QStringLiteral("The item is last in its list already"));
            return true;
        }
        // Taken before the removal, while the selection still points at the item. The target index
        // counts in the list without the item: in A B C, moving B (1) later removes it, leaving A
        // C, and inserts it at 2, giving A C B.
        const ContentEdit copy = CopyOfSelectionAt(to);
        emit editsRequested(key == Qt::Key_PageUp ? QStringLiteral("Move Earlier")
                                                  : QStringLiteral("Move Later"),
                            {removal(ref), copy});
        select(RoomItemRef{ref.kind, ref.list, to});
        return true;
    }
    if (!control && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
        finish();
        emit editRequested(removal(ref));
        // A refused removal leaves the length, and so the selection, as it was.
        if (ListLength(ref) != length) {
            select(std::nullopt);
        }
        return true;
    }
    return false;
}

void SelectTool::copy() {
    finish();
    if (!selected) {
        emit refused(QStringLiteral("Nothing to copy: select an object, door or sprite first"));
        return;
    }
    // The index 0 is only a placeholder that paste() overwrites. The copy holds the data itself,
    // so it can still be pasted after the original is deleted.
    copied = CopyOfSelectionAt(0);
    copiedKind = selected->kind;
    copiedList = selected->list;
}

void SelectTool::paste() {
    finish();
    if (!copied) {
        emit refused(QStringLiteral("Nothing to paste: select an item and copy it (Ctrl+C) first"));
        return;
    }
    // At the end of its list, so that it is drawn on top.
    const RoomItemRef added{copiedKind, copiedList, 0};
    const int32_t end = ListLength(added);
    ContentEdit edit = *copied;
    if (auto* object = std::get_if<ObjectInsert>(&edit)) {
        object->index = end;
    } else if (auto* door = std::get_if<DoorInsert>(&edit)) {
        door->index = end;
    } else if (auto* sprite = std::get_if<SpriteInsert>(&edit)) {
        sprite->index = end;
    }
    emit editRequested(edit);
    if (ListLength(added) != end) {
        select(RoomItemRef{copiedKind, copiedList, end});
    }
}

void SelectTool::forget() {
    // The drag is cleared before select(), whose call to finish() would otherwise report it as a
    // finished move.
    dragging = false;
    dragMade.reset();
    dragUndo.reset();
    select(std::nullopt);
}

void SelectTool::dropIfGone() {
    if (selected && (!shown.IsOpen() || selected->index >= ListLength(*selected))) {
        forget();
    }
}

QRect SelectTool::selectionArea() const {
    return selected && shown.IsOpen() ? ItemArea(shown.Room().record, *selected) : QRect();
}

void SelectTool::pressed(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button != Qt::LeftButton || !shown.IsOpen()) {
        return;
    }
    // Needed although select() also calls it: a press on the item already selected returns early
    // there.
    finish();
    pointer = QPoint(x, y);
    select(ItemAt(shown.Room().record, shown.Options().showFlags, QPoint(x, y)));
    dragging = selected.has_value();
    dragStart = QPoint(x, y);
    // The room as it was before the drag: each position is worked out from it, and finish()
    // compares against it.
    dragFrom = shown.Room().record;
}

void SelectTool::moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    pointer = QPoint(x, y);
    if (!dragging || !(buttons & Qt::LeftButton) || !selected) {
        return;
    }
    const QPoint delta = QPoint(x, y) - dragStart;
    // A click that wobbles a pixel is not a move (it would put an object on the 8-pixel grid).
    if (!dragMade && delta.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // The move is measured from the start of the drag, not from the last step, so rounding to a
    // grid does not add up and a refused position does not shift later ones.
    const ContentEdit target = ItemMovedBy(dragFrom, *selected, delta);
    if (dragMade && target == *dragMade) {
        return;
    }
    const ContentEditResult result = shown.ApplyContentEdit(target);
    if (!result.refusal.empty()) {
        emit refused(QString::fromStdString(result.refusal));
        return;
    }
    if (!result.undo) {
        return; // already so
    }
    // Only the first undo leads back to where the drag began; later ones would lead back only to
    // the step before.
    if (!dragUndo) {
        dragUndo = result.undo;
    }
    dragMade = target;
}

void SelectTool::released(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    if (button == Qt::LeftButton) {
        finish();
    }
}

void SelectTool::finish() {
    // The state is copied and cleared before the signal goes out, so a receiver that calls
    // finish() again finds nothing left to report.
    const std::optional<ContentEdit> made = dragMade;
    const std::optional<ContentEdit> undo = dragUndo;
    dragging = false;
    dragMade.reset();
    dragUndo.reset();
    // A drag that ends where it began (to the byte) is no step.
    if (made && undo && !SameContents(shown.Room().record, dragFrom)) {
        emit moveFinished(*made, *undo);
    }
}

bool SelectTool::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
    if (!shown.IsOpen() || (modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    // List keys come first because some of them use Ctrl; other Ctrl combinations are then left to
    // the caller.
    if (listKeyPressed(key, (modifiers & Qt::ControlModifier) != 0)) {
        return true;
    }
    if (modifiers & Qt::ControlModifier) {
        return false;
    }
    const Troom& record = shown.Room().record;
    const uint32_t flags = shown.Options().showFlags;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        finish();
        const bool backwards = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        const std::optional<RoomItemRef> next = NextItemOnShow(record, flags, selected, backwards);
        if (!next) {
            emit refused(QStringLiteral("Nothing to select: no object, door or sprite is shown"));
        }
        select(next);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!selected || dragging) {
            // During a drag the arrow key is swallowed without a step; with nothing selected it is
            // passed on.
            return selected.has_value();
        }
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        if (const std::optional<ContentEdit> step = ItemStepped(record, *selected, dx, dy)) {
            emit editRequested(*step);
        }
        return true;
    }
    case Qt::Key_Escape:
        select(std::nullopt);
        return true;
    default:
        return false;
    }
}

} // namespace korvu
