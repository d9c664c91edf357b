/*
 * Gives one edit record to a Qt undo stack: undo and redo each hand the session their own half of
 * it, then call changed.
 */
#include "ui/EditCommand.h"

namespace korvu {

EditCommand::EditCommand(RoomSession& session, EditRecord record, const QString& text,
                         std::function<void()> changed)
    : session(session), record(std::move(record)), changed(std::move(changed)) {
    setText(text);
}

void EditCommand::undo() {
    session.ApplyEdits(record.undo);
    changed();
}

void EditCommand::redo() {
    // QUndoStack::push runs redo at once; with the flag set, that call only clears it, and later
    // calls apply the edit.
    if (alreadyApplied) {
        alreadyApplied = false;
        return;
    }
    session.ApplyEdits(record.redo);
    changed();
}

} // namespace korvu
