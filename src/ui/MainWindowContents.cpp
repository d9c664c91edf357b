// The window's part in editing what a room holds besides its layout: the Select tool's selection and
// moves, the header boxes, the shared-table question and the undo steps of these edits.
#include "render/RoomItems.h"
#include "ui/DocumentSignals.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/SelectTool.h"
#include "ui/SelectionPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QUndoStack>

namespace korvu {

void MainWindow::connectSelectTool() {
    connect(selectTool, &SelectTool::selectionChanged, this, &MainWindow::selectionChanged);
    // A drag's moves are changes of the document: they redraw through documentChanged.
    connect(selectTool, &SelectTool::moveFinished, this,
            [this](const ContentEdit& made, const ContentEdit& undoing) {
                if (confirmSharedTable(made)) {
                    pushContentEdit(made, undoing);
                } else {
                    (void)shown.ApplyContentEdit(undoing); // the drag is taken back
                }
            });
    connect(selectTool, &SelectTool::editRequested, this,
            [this](const ContentEdit& edit) { makeContentEdit(edit); });
    connect(selectTool, &SelectTool::refused, this, &MainWindow::showStatusMessage);
    connect(selectionPanel, &SelectionPanel::editRequested, this, [this](const ContentEdit& edit) {
        makeContentEdit(edit);
        showSelection(); // a cancelled or refused change shows the value kept
    });
    connect(paintToolAction, &QAction::triggered, this, [this] { setTool(Tool::Paint); });
    connect(selectToolAction, &QAction::triggered, this, [this] { setTool(Tool::Select); });
}

void MainWindow::connectHeaderBoxes() {
    const std::pair<QComboBox*, HeaderField> tags[] = {{tag1Box, HeaderField::Tag1},
                                                       {tag2Box, HeaderField::Tag2}};
    for (const auto& [box, field] : tags) {
        connect(box, &QComboBox::activated, this, [this, field = field](int index) {
            makeContentEdit(HeaderEdit{field, index});
            fillHeaderPanel(); // a cancelled or refused change shows the value kept
        });
    }
    for (QLineEdit* box : {paletteBox, blocksetBox, headerByte9Box, headerByte10Box, headerByte11Box,
                           headerByte12Box, telepathicMessageBox})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { headerNumberTyped(box); });
}

void MainWindow::headerNumberTyped(QLineEdit* box) {
    if (!shown.IsOpen())
        return;
    bool ok = false;
    const int value = box->text().toInt(&ok);
    const std::pair<QLineEdit*, HeaderField> fields[] = {
        {paletteBox, HeaderField::Palette},     {blocksetBox, HeaderField::Blockset},
        {headerByte9Box, HeaderField::HW},      {headerByte10Box, HeaderField::Stair1},
        {headerByte11Box, HeaderField::Stair2}, {headerByte12Box, HeaderField::ST3DL}};
    if (ok) {
        if (box == telepathicMessageBox) {
            if (value != shown.Room().record.GetTelepathicMessage())
                makeContentEdit(MessageEdit{value});
        } else {
            for (const auto& [fieldBox, field] : fields)
                if (fieldBox == box && value != shown.Room().record.header[size_t(HeaderFieldByte(field))])
                    makeContentEdit(HeaderEdit{field, value});
        }
    }
    fillHeaderPanel(); // the value the room holds now, also after a cancel
}

void MainWindow::setTool(Tool chosen) {
    paintTool->finish();
    selectTool->finish();
    tool = chosen;
    (chosen == Tool::Select ? selectToolAction : paintToolAction)->setChecked(true);
    if (chosen == Tool::Select) {
        paintTool->hidePreview();
        selectionPanel->show();
    }
    roomView->setCursor(chosen == Tool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
    RedrawRoomView(); // the selection's outline shows with the Select tool only
}

bool MainWindow::confirmSharedTable(const ContentEdit& edit) {
    const std::optional<SharedTable> table = TableOf(edit);
    if (!table)
        return true;
    const std::vector<int32_t> others = shown.RoomsSharingEdit(edit);
    const std::pair<int32_t, SharedTable> key{shown.RoomNumber(), *table};
    if (others.empty() || sharedTablesConfirmed.count(key) != 0)
        return true;
    const QString question = QString::fromStdString(SharedTableQuestion(shown.RoomNumber(), *table, others));
    if (!prompter->askChangeShared(this, question))
        return false;
    sharedTablesConfirmed.insert(key);
    return true;
}

bool MainWindow::makeContentEdit(const ContentEdit& edit) {
    paintTool->finish();
    selectTool->finish();
    if (!shown.IsOpen() || !confirmSharedTable(edit))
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

void MainWindow::pushContentEdit(const ContentEdit& made, const ContentEdit& undoing) {
    const int32_t room = shown.RoomNumber();
    documentSignals->record(HistoryStep{ContentEditText(made).toStdString(),
                                        room,
                                        {RoomContentEdit{room, made}},
                                        {RoomContentEdit{room, undoing}}});
}

void MainWindow::selectionChanged() {
    if (selecting())
        RedrawRoomView();
    showSelection();
}

void MainWindow::showSelection() {
    selectionPanel->ShowItem(shown.IsOpen() ? &shown.Room().record : nullptr, selectTool->selection());
}

} // namespace korvu
