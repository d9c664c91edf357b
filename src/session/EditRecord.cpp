#include "session/EditRecord.h"

namespace korvu {

void EditRecord::Append(const EditRecord& later) {
    redo.insert(redo.end(), later.redo.begin(), later.redo.end());
    undo.insert(undo.begin(), later.undo.begin(), later.undo.end());
}

EditRecord ApplyRecorded(RoomSession& session, std::span<const QuadrantEdit> edits) {
    return RecordOfApplied(session, session.ApplyEdits(edits));
}

EditRecord RecordOfApplied(const RoomSession& session, std::vector<QuadrantEdit> undo) {
    EditRecord record;
    record.redo.reserve(undo.size());
    // The undo edits run last change first; redoing runs them the other way round. A quadrant changed
    // twice gets its final value both times, which leaves the same result.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        record.redo.push_back(QuadrantEdit{it->where, session.TileAt(it->where)});
    }
    record.undo = std::move(undo);
    return record;
}

} // namespace korvu
