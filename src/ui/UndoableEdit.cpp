/*
 * Runs the steps of a QUndoStack against a room session: undo() sends the stored reverse edits,
 * redo() the forward ones, and each then calls the callback. The session is held by reference, so
 * it must outlive the stack's steps. ContentEditText makes the label for a content edit.
 */
#include "ui/UndoableEdit.h"

namespace korvu {

UndoableEdit::UndoableEdit(RoomSession& session, EditRecord record, const QString& text,
                           std::function<void()> changed)
    : session(session), record(std::move(record)), changed(std::move(changed)) {
    // In this body `record` and `changed` would name the moved-from parameters, not the members.
    setText(text);
}

void UndoableEdit::undo() {
    session.ApplyEdits(record.undo);
    // Runs after the session has changed, so the callback sees the new state; an empty one would
    // throw std::bad_function_call.
    changed();
}

void UndoableEdit::redo() {
    // This pass skips the callback too, so the code that pushes the step has to refresh the
    // window.
    if (alreadyApplied) {
        alreadyApplied = false;
        return;
    }
    session.ApplyEdits(record.redo);
    changed();
}

UndoableContentEdit::UndoableContentEdit(RoomSession& session, const ContentEdit& made,
                                         const ContentEdit& undoing, const QString& text,
                                         std::function<void()> changed)
    : session(session), made(made), undoing(undoing), changed(std::move(changed)) {
    setText(text);
}

// Undo and redo give back states the session held before: they cannot be refused.
void UndoableContentEdit::undo() {
    (void)session.ApplyContentEdit(undoing);
    changed();
}

void UndoableContentEdit::redo() {
    if (alreadyApplied) {
        alreadyApplied = false;
        return;
    }
    (void)session.ApplyContentEdit(made);
    changed();
}

QString ContentEditText(const ContentEdit& edit) {
    struct Namer {
        QString operator()(const HeaderEdit& e) const {
            static const char* const names[] = {"Palette", "Blockset", "Tag1",   "Tag2",
                                                "H/W",     "Stair1",   "Stair2", "ST3 DL"};
            // The field's numeric value is the index: 0 gives "Set Palette", 7 "Set ST3 DL". Keep
            // the names in the enum's order.
            return QStringLiteral("Set %1").arg(QLatin1String(names[size_t(e.field)]));
        }
        QString operator()(const MessageEdit&) const { return QStringLiteral("Set Telepathic Message"); }
        QString operator()(const ObjectMove&) const { return QStringLiteral("Move Object"); }
        QString operator()(const ObjectTypeEdit&) const { return QStringLiteral("Set Object Type"); }
        QString operator()(const ObjectBytesEdit&) const { return QStringLiteral("Change Object"); }
        QString operator()(const DoorEdit&) const { return QStringLiteral("Change Door"); }
        QString operator()(const SpriteMove&) const { return QStringLiteral("Move Sprite"); }
        QString operator()(const SpriteNumberEdit&) const { return QStringLiteral("Set Sprite Number"); }
    };
    return std::visit(Namer{}, edit);
}

} // namespace korvu
