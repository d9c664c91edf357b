#pragma once
// The window's link to the image document: each change of the document comes out as the signal
// `changed`, from which the window and its views redraw what changed; and the document's history is
// mirrored in a QUndoStack, so that the Undo and Redo actions and the History dock (a QUndoView) show and
// move through it. The document stays the one owner of the history: a step of the stack undoes and redoes
// by asking the document to.
#include "session/ImageDocument.h"

#include <QObject>

class QUndoStack;

namespace korvu {

class DocumentSignals final : public QObject {
    Q_OBJECT

public:
    DocumentSignals(ImageDocument& document, QObject* parent = nullptr);
    ~DocumentSignals() override;

    ImageDocument& document() { return doc; }
    QUndoStack* undoStack() const { return stack; }

    // Keeps a step already applied to the document as its newest step of the history.
    void record(HistoryStep step);
    // Stops listening to the document: its owner calls this before the document goes, as a QObject child
    // outlives its parent's members.
    void detach();

signals:
    // Every change of the document, after the views below the window followed it.
    void changed(const korvu::ChangeSet& changes);
    // A step of `room` (-1: of the whole image) is about to be undone or redone: the window shows that room
    // first, so the change shows where it happens.
    void stepComing(int room);
    // The step about to be undone or redone changes several rooms (a replace across rooms): each room's
    // change comes as a `changed` of its own, and the window leaves what follows them all to the end.
    void manyRoomsStepComing();

private:
    class StepCommand;
    // The stack rebuilt from the document's history.
    void rebuild();

    ImageDocument& doc;
    QUndoStack* stack = nullptr;
    int32_t listener = 0;
    bool movingThroughHistory = false; // a step of the stack is asking the document to undo or redo
    bool mirroring = false;            // the stack is being rebuilt: its steps ask the document nothing
};

// What the History dock and the Undo action call a step: its name and the room it changed.
QString StepText(const HistoryStep& step);
// What a content edit's step is called: "Move Object", "Set Palette", "Change Door"...
QString ContentEditText(const ContentEdit& edit);

} // namespace korvu
