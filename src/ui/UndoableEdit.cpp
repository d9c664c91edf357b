#include "ui/UndoableEdit.h"

namespace korvu {

UndoableEdit::UndoableEdit(RoomSession& session, EditRecord record, const QString& text,
                           std::function<void()> changed)
    : session(session), record(std::move(record)), changed(std::move(changed)) {
    setText(text);
}

void UndoableEdit::undo() {
    session.ApplyEdits(record.undo);
    changed();
}

void UndoableEdit::redo() {
    if (alreadyApplied) {
        alreadyApplied = false;
        return;
    }
    session.ApplyEdits(record.redo);
    changed();
}

} // namespace korvu
