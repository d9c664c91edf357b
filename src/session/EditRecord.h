#pragma once
// One undoable step of editing - a stroke, a stamp, a fill, a Copy Room - as two lists of edits: those
// that redo it and those that undo it. Both are applied through RoomSession::ApplyEdits.
#include "session/RoomSession.h"

#include <span>
#include <vector>

namespace korvu {

struct EditRecord {
    std::vector<QuadrantEdit> redo; // the new values, in the order they were stored
    std::vector<QuadrantEdit> undo; // the old values, last change first

    bool Empty() const { return redo.empty(); }
    // Adds a change made after those recorded so far: it is redone after them and undone before them.
    void Append(const EditRecord& later);
};

// Applies `edits` through ApplyEdits and records what changed (quadrants already holding their new value
// are left out of both lists).
EditRecord ApplyRecorded(RoomSession& session, std::span<const QuadrantEdit> edits);
// The record of a change already applied, from the undo edits ApplyEdits (or PaintAt, CopyRoom)
// returned: the new values are read back from the work layout.
EditRecord RecordOfApplied(const RoomSession& session, std::vector<QuadrantEdit> undo);

} // namespace korvu
