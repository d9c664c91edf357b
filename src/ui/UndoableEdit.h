#pragma once
// One step on the editor's undo stack: a paint stroke, a stamp, a fill or a Copy Room, kept as the edits
// that redo it and those that undo it. The edits are applied when the step is made, before it is pushed,
// so the first redo() (which QUndoStack::push runs) does not apply them again.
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

} // namespace korvu
