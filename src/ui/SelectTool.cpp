#include "ui/SelectTool.h"

#include <QApplication>

namespace korvu {

namespace {

// Delete cannot take an entry out yet: a list's length is fixed where the image stores it.
const QString kNoRemoval = QStringLiteral(
    "Removing objects, doors and sprites is not possible yet: it needs free space in the image. Move the "
    "item or change its type instead.");

} // namespace

SelectTool::SelectTool(DocumentView& shown, QObject* parent) : RoomTool(parent), shown(shown) {}

void SelectTool::select(const std::optional<RoomItemRef>& item) {
    if (item == selected) {
        return;
    }
    finish();
    selected = item;
    emit selectionChanged();
}

void SelectTool::forget() {
    dragging = false;
    dragMade.reset();
    dragUndo.reset();
    select(std::nullopt);
}

QRect SelectTool::selectionArea() const {
    return selected && shown.IsOpen() ? ItemArea(shown.Room().record, *selected) : QRect();
}

void SelectTool::pressed(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button != Qt::LeftButton || !shown.IsOpen()) {
        return;
    }
    finish();
    select(ItemAt(shown.Room().record, shown.Options().showFlags, QPoint(x, y)));
    dragging = selected.has_value();
    dragStart = QPoint(x, y);
    dragFrom = shown.Room().record;
}

void SelectTool::moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    if (!dragging || !(buttons & Qt::LeftButton) || !selected) {
        return;
    }
    const QPoint delta = QPoint(x, y) - dragStart;
    // A click that wobbles a pixel is not a move (it would put an object on the 8-pixel grid).
    if (!dragMade && delta.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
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
    if (!shown.IsOpen() || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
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
            return selected.has_value();
        }
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        if (const std::optional<ContentEdit> step = ItemStepped(record, *selected, dx, dy)) {
            emit editRequested(*step);
        }
        return true;
    }
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (selected) {
            emit refused(kNoRemoval);
        }
        return selected.has_value();
    case Qt::Key_Escape:
        select(std::nullopt);
        return true;
    default:
        return false;
    }
}

} // namespace korvu
