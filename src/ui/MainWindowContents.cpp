// The window's part in editing what a room holds besides its layout: the Select tool's selection and
// moves, the header boxes, the shared-table question and the undo steps of these edits.
#include "render/RoomItems.h"
#include "ui/DocumentSignals.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/RegionTool.h"
#include "ui/SelectTool.h"
#include "ui/SelectionPanel.h"

#include <QAction>
#include <QUndoStack>

namespace korvu {

void MainWindow::connectSelectTool() {
    connect(selectTool, &SelectTool::selectionChanged, this, &MainWindow::selectionChanged);
    // A drag's moves are changes of the document: they redraw through documentChanged.
    connect(selectTool, &SelectTool::moveFinished, this,
            [this](const ContentEdit& made, const ContentEdit& undoing) {
                if (confirmSharedTable(made, &undoing)) {
                    pushContentEdit(made, undoing);
                } else {
                    (void)shown.ApplyContentEdit(undoing); // the drag is taken back
                }
            });
    connect(selectTool, &SelectTool::editRequested, this,
            [this](const ContentEdit& edit) { makeContentEdit(edit); });
    connect(selectTool, &SelectTool::editsRequested, this,
            [this](const QString& name, const std::vector<ContentEdit>& edits) {
                makeContentEdits(name, edits);
            });
    connect(selectTool, &SelectTool::refused, this, &MainWindow::showStatusMessage);
    connect(selectionPanel, &SelectionPanel::editRequested, this, [this](const ContentEdit& edit) {
        makeContentEdit(edit);
        showSelection(); // a cancelled or refused change shows the value kept
    });
}

void MainWindow::headerNumberTyped(HeaderField field, int value) {
    if (!shown.IsOpen())
        return;
    if (value != shown.Room().record.header[size_t(HeaderFieldByte(field))])
        makeContentEdit(HeaderEdit{field, value});
    fillHeaderPanel(); // the value the room holds now, also after a cancel
}

void MainWindow::messageTyped(int message) {
    if (!shown.IsOpen())
        return;
    if (message != shown.Room().record.GetTelepathicMessage())
        makeContentEdit(MessageEdit{message});
    fillHeaderPanel();
}

void MainWindow::pitsHurtChosen(bool on) {
    if (!shown.IsOpen())
        return;
    tool->finish();
    const PitsHurtEdit edit{shown.RoomNumber(), on};
    const Applied applied = document.Apply(edit);
    if (!applied.Ok())
        showStatusMessage(QString::fromStdString(applied.refusal));
    else if (applied.undo)
        documentSignals->record(HistoryStep{"Set Pits Hurt", edit.room, {edit}, {*applied.undo}});
    fillHeaderPanel(); // a refused change shows the value kept
}

void MainWindow::setTool(RoomTool* chosen) {
    tool->finish();
    if (chosen != tool)
        tool->putAway();
    tool = chosen;
    const bool selecting = tool == selectTool;
    (selecting            ? selectToolAction
     : tool == regionTool ? regionToolAction
                          : paintToolAction)
        ->setChecked(true);
    showRegionStatus();
    // Copy and Paste are the chosen tool's: items with the Select tool, a region otherwise.
    copyRegionAction->setText(selecting ? QStringLiteral("Copy Item") : QStringLiteral("Copy Region"));
    pasteRegionAction->setText(selecting ? QStringLiteral("Paste Item") : QStringLiteral("Paste Region"));
    if (selecting)
        selectionPanel->show();
    roomView->setCursor(selecting ? Qt::ArrowCursor : Qt::CrossCursor);
    RedrawRoomView(); // the selection's outline shows with the Select tool only
}

bool MainWindow::confirmSharedTable(const ContentEdit& edit, const ContentEdit* takeBack) {
    const std::optional<SharedTable> table = TableOf(edit);
    if (!table)
        return true;
    const std::vector<int32_t> others = shown.RoomsSharingEdit(edit);
    const std::pair<int32_t, SharedTable> key{shown.RoomNumber(), *table};
    if (others.empty() || sharedTablesConfirmed.count(key) != 0)
        return true;
    const QString question = QString::fromStdString(SharedTableQuestion(shown.RoomNumber(), *table, others));
    const Prompter::SharedAnswer answer = prompter->askChangeShared(this, question);
    if (answer == Prompter::SharedAnswer::Cancel)
        return false;
    if (answer == Prompter::SharedAnswer::OnlyThisRoom) {
        // The room takes its own copy first, a step of its own: the edit then changes that copy alone. An
        // edit made already (a drag) is taken back first and made again on the copy.
        if (takeBack != nullptr)
            (void)shown.ApplyContentEdit(*takeBack);
        const OwnTableEdit own{shown.RoomNumber(), *table};
        const Applied owned = document.Apply(own);
        if (!owned.Ok()) {
            showStatusMessage(QString::fromStdString(owned.refusal));
            return false;
        }
        if (owned.undo)
            documentSignals->record(HistoryStep{"Only This Room", own.room, {own}, {*owned.undo}});
        if (takeBack != nullptr)
            (void)shown.ApplyContentEdit(edit);
        return true;
    }
    sharedTablesConfirmed.insert(key);
    return true;
}

bool MainWindow::makeContentEdit(const ContentEdit& edit) {
    tool->finish();
    if (!shown.IsOpen())
        return false;
    // A value the load would warn about is refused before the shared-table question: nothing to ask.
    if (const std::string warning = shown.LoadWarningOf(edit); !warning.empty()) {
        showStatusMessage(QString::fromStdString(warning));
        return false;
    }
    if (!confirmSharedTable(edit))
        return false;
    const ContentEditResult result = shown.ApplyContentEdit(edit);
    if (!result.Ok()) {
        showStatusMessage(QString::fromStdString(result.refusal));
        return false;
    }
    if (result.undo)
        pushContentEdit(edit, *result.undo);
    return true;
}

bool MainWindow::makeContentEdits(const QString& name, const std::vector<ContentEdit>& edits) {
    tool->finish();
    if (!shown.IsOpen() || edits.empty() || !confirmSharedTable(edits.front()))
        return false;
    const int32_t room = shown.RoomNumber();
    std::vector<ContentEdit> undos; // last change first
    std::vector<DocumentEdit> redo;
    for (const ContentEdit& edit : edits) {
        const ContentEditResult result = shown.ApplyContentEdit(edit);
        if (!result.Ok()) {
            for (const ContentEdit& undoing : undos) // what was made is taken back: no half step
                (void)shown.ApplyContentEdit(undoing);
            showStatusMessage(QString::fromStdString(result.refusal));
            return false;
        }
        redo.push_back(RoomContentEdit{room, edit});
        if (result.undo)
            undos.insert(undos.begin(), *result.undo);
    }
    std::vector<DocumentEdit> undo;
    for (const ContentEdit& undoing : undos)
        undo.push_back(RoomContentEdit{room, undoing});
    documentSignals->record(HistoryStep{name.toStdString(), room, std::move(redo), std::move(undo)});
    return true;
}

void MainWindow::pushContentEdit(const ContentEdit& made, const ContentEdit& undoing) {
    const int32_t room = shown.RoomNumber();
    documentSignals->record(HistoryStep{ContentEditText(made).toStdString(),
                                        room,
                                        {RoomContentEdit{room, made}},
                                        {RoomContentEdit{room, undoing}}});
}

void MainWindow::selectionChanged() {
    if (tool == selectTool)
        RedrawRoomView();
    showSelection();
}

void MainWindow::showSelection() {
    selectionPanel->ShowItem(shown.IsOpen() ? &shown.Room().record : nullptr, selectTool->selection());
}

} // namespace korvu
