#include "session/History.h"

namespace korvu {

size_t HistoryStep::Bytes() const {
    size_t total = sizeof(HistoryStep) + name.size();
    for (const DocumentEdit& edit : redo) {
        total += BytesOf(edit);
    }
    for (const DocumentEdit& edit : undo) {
        total += BytesOf(edit);
    }
    return total;
}

size_t History::Push(HistoryStep step) {
    while (steps.size() > index) {
        bytes -= steps.back().Bytes();
        steps.pop_back();
    }
    bytes += step.Bytes();
    steps.push_back(std::move(step));
    index = steps.size();
    size_t forgotten = 0;
    // The newest step stays whatever its size: it is the one a user most wants to undo.
    while (steps.size() > 1 && (steps.size() > kMaxHistorySteps || bytes > kMaxHistoryBytes)) {
        bytes -= steps.front().Bytes();
        steps.pop_front();
        --index;
        ++forgotten;
    }
    return forgotten;
}

void History::Clear() {
    steps.clear();
    index = 0;
    bytes = 0;
}

} // namespace korvu
