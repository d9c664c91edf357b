#include "session/EditRecord.h"

#include <set>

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
    // Read from the draft where the room has one (no copy of it per record: a replace makes one record per
    // room); a room without one shows its stored layout.
    const WorkLayout* draft = document.LayoutDraft(room);
    std::optional<WorkLayout> stored;
    if (draft == nullptr) {
        stored = document.LayoutOf(room);
    }
    const WorkLayout& layout = draft != nullptr ? *draft : *stored;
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

std::optional<HistoryStep> ApplyAsOneStep(ImageDocument& document, std::span<const LayoutEdit> edits,
                                          std::string name) {
    HistoryStep step{std::move(name), -1, {}, {}};
    std::set<int32_t> rooms;
    for (const LayoutEdit& edit : edits) {
        EditRecord record = ApplyRecorded(document, edit.room, edit.quadrants);
        if (record.Empty()) {
            continue;
        }
        rooms.insert(edit.room);
        step.redo.push_back(LayoutEdit{edit.room, std::move(record.redo)});
        // Undone last change first: the undo of a later edit runs before that of an earlier one.
        step.undo.insert(step.undo.begin(), LayoutEdit{edit.room, std::move(record.undo)});
    }
    if (step.redo.empty()) {
        return std::nullopt;
    }
    step.room = rooms.size() == 1 ? *rooms.begin() : -1;
    return step;
}

} // namespace korvu
