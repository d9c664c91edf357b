#pragma once
// Steps on the editor's undo stack. UndoableEdit: a paint stroke, a stamp, a fill or a Copy Room, kept as
// the edits that redo it and those that undo it. UndoableContentEdit: one change of what the room holds
// (a header field, a move, a door, a type), kept as the edit and the edit that undoes it. Either is
// applied when the step is made, before it is pushed, so the first redo() (which QUndoStack::push runs)
// does not apply it again.
#include "session/ContentEdit.h"
#include "session/EditRecord.h"

#include <QUndoCommand>

#include <functional>

namespace korvu {

class UndoableEdit final : public QUndoCommand {
public:
    // `changed` runs after every undo and every later redo, so the window can redraw.
    UndoableEdit(RoomSession& session, EditRecord record, const QString& text, std::function<void()> changed);

    void undo() override;
    void redo() override;

private:
    RoomSession& session;
    EditRecord record;
    std::function<void()> changed;
    bool alreadyApplied = true;
};

class UndoableContentEdit final : public QUndoCommand {
public:
    UndoableContentEdit(RoomSession& session, const ContentEdit& made, const ContentEdit& undoing,
                        const QString& text, std::function<void()> changed);

    void undo() override;
    void redo() override;

private:
    RoomSession& session;
    ContentEdit made;
    ContentEdit undoing;
    std::function<void()> changed;
    bool alreadyApplied = true;
};

// What the undo stack calls a content edit: "Move Object", "Set Palette", "Change Door"...
QString ContentEditText(const ContentEdit& edit);

} // namespace korvu
