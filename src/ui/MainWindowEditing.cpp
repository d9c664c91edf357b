// The main window's editing: the painting tool's changes made undo steps, Copy Room, undo and redo; and the
// picker, its pages, the edit layer, grid and show choices.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/DocumentSignals.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/RoomNumberDialog.h"
#include "ui/StatusTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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
    pointStatus->setText(selecting() ? SelectPointText(shown, x, y) : RoomPointText(shown, x, y));
}

void MainWindow::tilePicked() {
    showPageNumber();
    RedrawTilePicker();
}

void MainWindow::pushEdit(EditRecord record, const QString& text) {
    if (record.Empty())
        return;
    documentSignals->record(StepOf(record, shown.RoomNumber(), text.toStdString()));
    updateFreeBlocks(); // the release brings the forecast up to date at once
    if (mapStale) {
        mapStale = false;
        refreshDungeonMap();
    }
}

void MainWindow::copyRoom() {
    paintTool->finish();
    // A new dialog every time, so its edit box starts empty.
    const std::optional<int32_t> room = roomFromDialog(true);
    if (!room)
        return;
    if (std::optional<std::vector<QuadrantEdit>> undone = shown.CopyRoom(*room))
        pushEdit(RecordOfApplied(document, shown.RoomNumber(), std::move(*undone)),
                 QStringLiteral("Copy Room %1").arg(*room));
}

void MainWindow::undoEdit() {
    paintTool->finish();
    undo->undo();
}

void MainWindow::redoEdit() {
    paintTool->finish();
    undo->redo();
}

// --- Picker and its pages
// -----------------------------------------------------------------------------------

void MainWindow::tilePickerPressed(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SelectPickerTile(x, y);
}

void MainWindow::tilePickerPointerMoved(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    pointStatus->setText(shown.IsOpen() ? PickerPointText(shown, x, y) : QString());
}

void MainWindow::SelectPickerTile(int x, int y) {
    if (shown.SelectPickerTileAt(x, y)) {
        RedrawTilePicker();
        paintTool->setStamp(std::nullopt); // choosing a tile goes back to a one-tile brush
    }
}

void MainWindow::showPageNumber() {
    pageNumberLabel->setText(QString::number(shown.Picker().page + 1));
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

// --- Edit layer, grid and show choices
// ------------------------------------------------------------------------

void MainWindow::setEditLayer(int32_t layer) {
    editBG1Button->setChecked(layer == kLayerBG1);
    editBG2Button->setChecked(layer == kLayerBG2);
    shown.SetEditLayer(layer);
}

void MainWindow::editBG1() {
    setEditLayer(kLayerBG1);
}

void MainWindow::editBG2() {
    setEditLayer(kLayerBG2);
}

void MainWindow::setGridMode(GridMode mode) {
    shown.SetGridMode(mode);
    RedrawTilePicker();
    RedrawRoomView();
}

// Each grid button acts when it becomes the selected one; the one losing the selection does nothing.
void MainWindow::noGridToggled() {
    if (noGridButton->isChecked())
        setGridMode(GridMode::None);
}

void MainWindow::grid16Toggled() {
    if (grid16Button->isChecked())
        setGridMode(GridMode::Quadrants16);
}

void MainWindow::grid32Toggled() {
    if (grid32Button->isChecked())
        setGridMode(GridMode::Cells32);
}

void MainWindow::cycleGrid() {
    // In the order the buttons stand: None, 16x16, 32x32, None. Selecting one runs its handler.
    if (noGridButton->isChecked())
        grid16Button->setChecked(true);
    else if (grid16Button->isChecked())
        grid32Button->setChecked(true);
    else
        noGridButton->setChecked(true);
}

void MainWindow::setShowFlag(uint32_t bit, bool on) {
    shown.SetShown(bit, on);
    RedrawRoomView();
}

void MainWindow::showSpritesToggled() {
    setShowFlag(kShowSprites, showSpritesBox->isChecked());
}
void MainWindow::showBG2Toggled() {
    setShowFlag(kShowBG2, showBG2Box->isChecked());
}
void MainWindow::showBG1Toggled() {
    setShowFlag(kShowBG1, showBG1Box->isChecked());
}
void MainWindow::showObjectsToggled() {
    setShowFlag(kShowObjects, showObjectsBox->isChecked());
}
void MainWindow::showDoorsToggled() {
    setShowFlag(kShowDoors, showDoorsBox->isChecked());
}

} // namespace korvu
