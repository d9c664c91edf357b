#pragma once
// A layout step under way - a stroke, a stamp, a fill, a Copy Room - as two lists of quadrant edits of one
// room: those that redo it and those that undo it. A stroke grows one as the pointer moves; finished, it
// becomes one step of the document's history (StepOf).
#include "session/ImageDocument.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvu {

struct EditRecord {
    std::vector<QuadrantEdit> redo; // the new values, in the order they were stored
    std::vector<QuadrantEdit> undo; // the old values, last change first

    bool Empty() const { return redo.empty(); }
    // Adds a change made after those recorded so far: it is redone after them and undone before them.
    void Append(const EditRecord& later);
};

// Applies `edits` to `room` through the document and records what changed (quadrants already holding
// their new value are left out of both lists).
EditRecord ApplyRecorded(ImageDocument& document, int32_t room, std::span<const QuadrantEdit> edits);
// The record of a change of `room` already applied, from the undo edits the document returned: the new
// values are read back from the room's layout.
EditRecord RecordOfApplied(const ImageDocument& document, int32_t room, std::vector<QuadrantEdit> undo);
// The history step of a finished record of `room`, named `name`.
HistoryStep StepOf(const EditRecord& record, int32_t room, std::string name);

// Layout edits of one or more rooms applied through the document as one gesture (a replace across rooms,
// a region pasted or moved): the step that redoes and undoes them all, named `name`, with the room when
// they changed one room and -1 when several. Nothing when no quadrant changed.
std::optional<HistoryStep> ApplyAsOneStep(ImageDocument& document, std::span<const LayoutEdit> edits,
                                          std::string name);

} // namespace korvu
