#pragma once
// The document's undo history: one step per stroke, fill, stamp, Copy Room, content edit and Apply Patch,
// each kept as the edits that redo it and those that undo it. It lasts across room changes and saves
// (an edit is a change of 16x16 tiles or record values, which means the same before and after a Save) and
// ends at the next Open. Bounded: past kMaxHistorySteps steps or kMaxHistoryBytes of edits, the oldest
// steps are forgotten.
#include "session/DocumentEdit.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace korvu {

inline constexpr size_t kMaxHistorySteps = 1000;
inline constexpr size_t kMaxHistoryBytes = size_t(256) << 20; // 256 MiB

struct HistoryStep {
    std::string name;               // "Paint", "Fill", "Copy Room 5", "Set Palette", "Apply Patch x.ips"
    int32_t room = -1;              // the room it changed; -1 for the whole image
    std::vector<DocumentEdit> redo; // applied in order
    std::vector<DocumentEdit> undo; // applied in order (last change first)
    size_t Bytes() const;
};

class History {
public:
    // A step already made: the steps that were undone are dropped, the oldest forgotten past the bounds.
    // Returns how many of the oldest steps were forgotten.
    size_t Push(HistoryStep step);
    void Clear();

    bool CanUndo() const { return index > 0; }
    bool CanRedo() const { return index < steps.size(); }
    // The step Undo would undo; only when CanUndo.
    const HistoryStep& NextUndo() const { return steps[index - 1]; }
    // Moves past the step just undone or redone (the document applies its edits).
    void StepBack() { --index; }
    void StepForward() { ++index; }

    // Every step kept, oldest first, and how many of them are done (the rest were undone).
    const std::deque<HistoryStep>& Steps() const { return steps; }
    size_t Index() const { return index; }
    size_t Bytes() const { return bytes; }

private:
    std::deque<HistoryStep> steps;
    size_t index = 0; // steps [0, index) are done
    size_t bytes = 0;
};

} // namespace korvu
