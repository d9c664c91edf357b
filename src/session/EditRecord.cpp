#include "session/EditRecord.h"

namespace korvu {

void EditRecord::Append(const EditRecord& later) {
    redo.insert(redo.end(), later.redo.begin(), later.redo.end());
    undo.insert(undo.begin(), later.undo.begin(), later.undo.end());
}

EditRecord ApplyRecorded(ImageDocument& document, int32_t room, std::span<const QuadrantEdit> edits) {
    Applied applied = document.Apply(LayoutEdit{room, {edits.begin(), edits.end()}});
    std::vector<QuadrantEdit> undo;
    if (applied.undo) {
        undo = std::move(std::get<LayoutEdit>(*applied.undo).quadrants);
    }
    return RecordOfApplied(document, room, std::move(undo));
}

EditRecord RecordOfApplied(const ImageDocument& document, int32_t room, std::vector<QuadrantEdit> undo) {
    EditRecord record;
    record.redo.reserve(undo.size());
    // The undo edits run last change first; redoing runs them the other way round. A quadrant changed
    // twice gets its final value both times, which leaves the same result.
    const WorkLayout layout = document.LayoutOf(room);
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        record.redo.push_back(QuadrantEdit{it->where, TileOf(layout, it->where)});
    }
    record.undo = std::move(undo);
    return record;
}

HistoryStep StepOf(const EditRecord& record, int32_t room, std::string name) {
    return HistoryStep{
        std::move(name), room, {LayoutEdit{room, record.redo}}, {LayoutEdit{room, record.undo}}};
}

} // namespace korvu
