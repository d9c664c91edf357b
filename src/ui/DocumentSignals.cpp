#include "ui/DocumentSignals.h"

#include <QUndoStack>

namespace korvu {

// One step of the document's history on the stack. Pushed after the document made it, so the first
// redo(), which QUndoStack::push runs, does nothing.
class DocumentSignals::StepCommand final : public QUndoCommand {
public:
    StepCommand(DocumentSignals& owner, const HistoryStep& step)
        : owner(owner), room(step.room), manyRooms(step.room < 0 && step.redo.size() > 1) {
        // The History dock names the room; the Undo and Redo actions the step alone.
        setText(StepText(step) + QLatin1Char('\n') + QString::fromStdString(step.name));
    }

    void undo() override {
        move([this] { owner.doc.Undo(); });
    }
    void redo() override {
        if (alreadyMade) {
            alreadyMade = false;
            return;
        }
        move([this] { owner.doc.Redo(); });
    }

private:
    template <typename Step> void move(Step step) {
        if (owner.mirroring)
            return;
        if (manyRooms)
            emit owner.manyRoomsStepComing();
        emit owner.stepComing(room);
        owner.movingThroughHistory = true;
        step();
        owner.movingThroughHistory = false;
    }

    DocumentSignals& owner;
    int room;
    bool manyRooms;
    bool alreadyMade = true;
};

DocumentSignals::DocumentSignals(ImageDocument& document, QObject* parent)
    : QObject(parent), doc(document), stack(new QUndoStack(this)) {
    stack->setUndoLimit(int(kMaxHistorySteps));
    listener = doc.AddListener([this](const ChangeSet& changes) {
        emit changed(changes);
        // Open starts a history of its own; a step of the stack moving through it keeps its place.
        if (!movingThroughHistory && doc.Steps().Steps().empty() && stack->count() > 0)
            stack->clear();
    });
}

DocumentSignals::~DocumentSignals() {
    detach();
    stack->disconnect();
}

void DocumentSignals::detach() {
    if (listener != 0)
        doc.RemoveListener(listener);
    listener = 0;
}

void DocumentSignals::record(HistoryStep step) {
    if (step.redo.empty())
        return;
    doc.Record(std::move(step));
    // Pushing drops the undone steps and, past the limit, the oldest, as the document's history did;
    // when the document forgot more (its bound on memory), the stack is made again from it.
    stack->push(new StepCommand(*this, doc.Steps().Steps().back()));
    if (size_t(stack->count()) != doc.Steps().Steps().size())
        rebuild();
}

void DocumentSignals::rebuild() {
    const History& history = doc.Steps();
    mirroring = true;
    stack->clear();
    for (const HistoryStep& step : history.Steps())
        stack->push(new StepCommand(*this, step));
    stack->setIndex(int(history.Index()));
    mirroring = false;
}

QString StepText(const HistoryStep& step) {
    const QString name = QString::fromStdString(step.name);
    return step.room < 0 ? name : QStringLiteral("%1 (room %2)").arg(name).arg(step.room);
}

QString ContentEditText(const ContentEdit& edit) {
    struct Namer {
        QString operator()(const HeaderEdit& e) const {
            static const char* const names[] = {"Palette", "Blockset", "Tag1",   "Tag2",
                                                "H/W",     "Stair1",   "Stair2", "ST3 DL"};
            return QStringLiteral("Set %1").arg(QLatin1String(names[size_t(e.field)]));
        }
        QString operator()(const MessageEdit&) const { return QStringLiteral("Set Telepathic Message"); }
        QString operator()(const ObjectMove&) const { return QStringLiteral("Move Object"); }
        QString operator()(const ObjectTypeEdit&) const { return QStringLiteral("Set Object Type"); }
        QString operator()(const ObjectBytesEdit&) const { return QStringLiteral("Change Object"); }
        QString operator()(const DoorEdit&) const { return QStringLiteral("Change Door"); }
        QString operator()(const SpriteMove&) const { return QStringLiteral("Move Sprite"); }
        QString operator()(const SpriteNumberEdit&) const { return QStringLiteral("Set Sprite Number"); }
        QString operator()(const ObjectAdd&) const { return QStringLiteral("Add Object"); }
        QString operator()(const ObjectInsert&) const { return QStringLiteral("Insert Object"); }
        QString operator()(const ObjectRemove&) const { return QStringLiteral("Remove Object"); }
        QString operator()(const DoorAdd&) const { return QStringLiteral("Add Door"); }
        QString operator()(const DoorInsert&) const { return QStringLiteral("Insert Door"); }
        QString operator()(const DoorRemove&) const { return QStringLiteral("Remove Door"); }
        QString operator()(const SpriteAdd&) const { return QStringLiteral("Add Sprite"); }
        QString operator()(const SpriteInsert&) const { return QStringLiteral("Insert Sprite"); }
        QString operator()(const SpriteRemove&) const { return QStringLiteral("Remove Sprite"); }
    };
    return std::visit(Namer{}, edit);
}

} // namespace korvu
