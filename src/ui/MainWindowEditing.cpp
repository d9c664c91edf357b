// The main window's editing: the painting tool's changes made undo steps, Copy Room, undo and redo; and the
// picker, its pages, the edit layer, grid and show choices.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/DocumentSignals.h"
#include "ui/EditorSettings.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/PickerPanel.h"
#include "ui/RoomNumberDialog.h"
#include "ui/RoomPanel.h"
#include "ui/SelectTool.h"
#include "ui/StatusTexts.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

namespace korvu {

// --- Room view: the painting tool's edits ---------------------------------------------------------------

void MainWindow::connectPaintTool() {
    connect(paintTool, &PaintTool::editFinished, this, &MainWindow::pushEdit);
    connect(paintTool, &PaintTool::tilePicked, this, &MainWindow::tilePicked);
    connect(paintTool, &PaintTool::brushChanged, this, &MainWindow::updateBrushStatus);
    connect(paintTool, &PaintTool::refused, this, &MainWindow::showStatusMessage);
}

void MainWindow::PaintCell(int x, int y) {
    paintTool->paintAt(x, y);
}

const std::optional<Stamp>& MainWindow::stamp() const {
    return paintTool->stamp();
}

void MainWindow::roomViewPointerMoved(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    pointStatus->setText(tool == selectTool ? SelectPointText(shown, x, y, hexNumbers, userNames)
                                            : RoomPointText(shown, x, y, hexNumbers));
}

void MainWindow::tilePicked() {
    showPageNumber();
    RedrawTilePicker();
}

void MainWindow::pushEdit(EditRecord record, const QString& text) {
    if (record.Empty())
        return;
    documentSignals->record(StepOf(record, shown.RoomNumber(), text.toStdString()));
    catchUpAfterGesture(); // the release brings the forecast, marks and map up to date at once
}

void MainWindow::copyRoom() {
    tool->finish();
    // A new dialog every time, so its edit box starts empty.
    const std::optional<int32_t> room = roomFromDialog(true);
    if (!room)
        return;
    if (std::optional<std::vector<QuadrantEdit>> undone = shown.CopyRoom(*room))
        pushEdit(RecordOfApplied(document, shown.RoomNumber(), std::move(*undone)),
                 QStringLiteral("Copy Room %1").arg(*room));
}

void MainWindow::undoEdit() {
    tool->finish();
    undo->undo();
}

void MainWindow::redoEdit() {
    tool->finish();
    undo->redo();
}

// --- Picker and its pages -------------------------------------------------------------------------------

void MainWindow::tilePickerPointerMoved(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    QString text = shown.IsOpen() ? PickerPointText(shown, x, y, hexNumbers) : QString();
    const std::optional<int32_t> tile = PickerTileAt(x, y, shown.Picker().page);
    if (tile && *tile >= 0 && size_t(*tile) < tilesInUse.size() && !tilesInUse[size_t(*tile)])
        text += QStringLiteral("   used by no room");
    pointStatus->setText(text);
}

void MainWindow::SelectPickerTile(int x, int y) {
    if (shown.SelectPickerTileAt(x, y)) {
        RedrawTilePicker();
        paintTool->setStamp(std::nullopt); // choosing a tile goes back to a one-tile brush
    }
}

void MainWindow::showPageNumber() {
    pickerPanel->showPage(shown.Picker().page);
}

void MainWindow::previousPage() {
    shown.PreviousPage();
    showPageNumber();
    RedrawTilePicker();
}

void MainWindow::nextPage() {
    shown.NextPage();
    showPageNumber();
    RedrawTilePicker();
}

// --- Edit layer, grid and show choices ------------------------------------------------------------------

void MainWindow::setEditLayer(int32_t layer) {
    roomPanel->showEditLayer(layer);
    shown.SetEditLayer(layer);
}

void MainWindow::setGridMode(GridMode mode) {
    shown.SetGridMode(mode);
    EditorSettings().setGrid(mode);
    RedrawTilePicker();
    RedrawRoomView();
}

void MainWindow::setShowFlag(uint32_t bit, bool on) {
    shown.SetShown(bit, on);
    RedrawRoomView();
}

} // namespace korvu
